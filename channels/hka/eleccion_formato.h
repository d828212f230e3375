#pragma once

#include <string>

#include "services/db/conexion.h"
#include "services/text/monto.h"

namespace fe::hka {

// The prefix of the print layout of an invoice: "EXTR" (the foreign-currency layout) when the
// exchange rate is not 1; otherwise pref_pre of the first FORMATOS row of document type 31 whose
// form_preffe is the invoice's prefix (bound), or that prefix itself when there is none.
std::string prefijo_formato(db::Conexion& conexion, Monto fact_trm, const std::string& PREF);

}  // namespace fe::hka
