#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "channels/hka/componente.h"
#include "channels/hka/respuesta_adjunto.h"

namespace fe::hka {

// How one EnviarArchivo call ended.
struct ResultadoAdjunto {
    std::string fallo;  // the call did not return (crash, hang, no library): its cause; else empty
    std::optional<RespuestaAdjunto> respuesta;  // the answer's first line; nullopt without a file
    // The call never reached the component's function, or a stop cut it: the attachment is still
    // owed (fallo says so).
    bool pendiente = false;
};

// Calls EnviarArchivo with the 10 texts in the attachments folder and reads the answer the
// component leaves there. An answer left by an earlier call is removed first: only this call's
// own answer may accept this attachment.
ResultadoAdjunto enviar_archivo(const ComponenteHka& componente,
                                const std::vector<std::string>& textos,
                                const std::filesystem::path& carpeta_adjuntos);

}  // namespace fe::hka
