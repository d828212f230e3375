#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fe::hka {

// The file the component leaves in the attachments folder after each EnviarArchivo.
inline constexpr const char* kArchivoRespuestaAdjunto = "hkafact21fresult.txt";

// The first line of the component's answer to an attachment.
struct RespuestaAdjunto {
    std::string linea;  // as read, without its line end
    bool aceptada = false;
};

// Whether the line accepts the attachment: split at every "|" and every blank into fields
// numbered from 0 (nothing is replaced first), field 1 is "200".
bool adjunto_aceptado(std::string_view linea);

// Reads the answer file's first line; nullopt when the component left no file. A file that
// exists but cannot be read ends the run.
std::optional<RespuestaAdjunto> leer_respuesta_adjunto(const std::filesystem::path& archivo);

}  // namespace fe::hka
