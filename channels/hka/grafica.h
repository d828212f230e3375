#pragma once

#include <filesystem>
#include <optional>

#include "channels/canal.h"
#include "channels/hka/adjuntos.h"

namespace fe::hka {

// The graphic representation up to its sending: FACT_REPGRA emptied, the layout chosen and read,
// the PDF drawn into INSTALL "\" F10 ".PDF" and, when "GUARDAR REPRESENTACION GRAFICA EN BASE DE
// DATOS" is on, INSTALL "\FV" PREF NUM ".PDF" stored in FACT_REPGRA. Returns that FV file, to be
// sent, or nullopt when the step ends here: no layout rows (silently), a field 10 that cannot
// name a file in INSTALL or a drawing that failed (an error line each), no FV file.
// With the store key on and no FV file, reading it fails and ends the run, as a database error.
std::optional<std::filesystem::path> preparar_representacion(ContextoCanal& contexto,
                                                             const DatosAdjuntos& datos);

}  // namespace fe::hka
