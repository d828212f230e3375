#pragma once

#include <optional>
#include <string>

namespace fe {

// What a provider returned for an accepted invoice, as the invoice row keeps it. The CUFE is
// always stored; the other columns only when the channel sets them.
struct CodigoProveedor {
    std::string cufe;                       // FACT_CUFE
    std::optional<std::string> fecha_dian;  // FACT_FECHADIAN
    bool implica = false;                   // FACT_IMPLICA = 'N'
    std::optional<int> estado;              // FACT_ESTADO

    bool operator==(const CodigoProveedor&) const = default;
};

}  // namespace fe
