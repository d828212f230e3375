#pragma once

// The graphic representation of an accepted invoice: its layout's choice, the PDF and its storing.

#include <filesystem>
#include <optional>
#include <string>

#include "channels/canal.h"
#include "channels/hka/adjuntos.h"
#include "services/db/conexion.h"
#include "services/text/monto.h"

namespace fe::hka {

// The prefix of the print layout of an invoice: "EXTR" (the foreign-currency layout) when the
// exchange rate is not 1; otherwise pref_pre of the first FORMATOS row of document type 31 whose
// form_preffe is the invoice's prefix (bound), or that prefix itself when there is none.
std::string prefijo_formato(db::Conexion& conexion, Monto fact_trm, const std::string& PREF);

// The graphic representation up to its sending: FACT_REPGRA emptied, the layout chosen and read,
// the PDF drawn into INSTALL "\" F10 ".PDF" and, when "GUARDAR REPRESENTACION GRAFICA EN BASE DE
// DATOS" is on, INSTALL "\FV" PREF NUM ".PDF" stored in FACT_REPGRA. Returns that FV file, to be
// sent, or nullopt when the step ends here: no layout rows (silently), a field 10 that cannot
// name a file in INSTALL or a drawing that failed (an error line each), no FV file.
// With the store key on and no FV file, reading it fails and ends the run, as a database error.
std::optional<std::filesystem::path> preparar_representacion(ContextoCanal& contexto,
                                                             const DatosAdjuntos& datos);

}  // namespace fe::hka
