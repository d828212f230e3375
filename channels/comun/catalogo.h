#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "channels/comun/factura.h"
#include "services/text/monto.h"

namespace fe {

// What the lines of a document look up in other tables, asked once per invoice or per article
// rather than once per line.
class CatalogoLineas {
public:
    explicit CatalogoLineas(Factura& f) : f_(f) {}

    // The rate is excluded when its TAIV_EXCLUIDO is exactly "S"; a rate without a row is not.
    bool tarifa_excluida(const std::string& tarifa);
    // ARTI_INALC of the article: its national consumption tax rate (0 without a row).
    Monto tasa_inc(const std::string& articulo);

private:
    Factura& f_;
    std::optional<std::set<std::string>> excluidas_;
    std::map<std::string, Monto> tasas_inc_;
};

}  // namespace fe
