#pragma once

#include <optional>
#include <string>

#include "channels/canal.h"

namespace fe {

// What a provider returned for an accepted invoice, as the invoice row keeps it. The CUFE is
// always stored; the other columns only when the channel sets them.
struct CodigoProveedor {
    std::string cufe;                       // FACT_CUFE
    std::optional<std::string> fecha_dian;  // FACT_FECHADIAN
    bool implica = false;                   // FACT_IMPLICA = 'N'
    std::optional<int> estado;              // FACT_ESTADO
};

// Stores the provider's code in the context's invoice row (FACT_ID = the selection's fact_id),
// every value bound, at once in its own transaction. Every channel stores through here.
void guardar_codigo(ContextoCanal& contexto, const CodigoProveedor& codigo);

}  // namespace fe
