#include "channels/plemsi/respuesta.h"

#include "channels/comun/claves.h"

namespace fe::plemsi {
namespace {

// Key texts of the answers, exactly as the provider writes them: no blank after the colon.
constexpr std::string_view kClaveExito = "\"success\":true";
constexpr std::string_view kClaveCude = "\"cude\":\"";

}  // namespace

AccionRespuesta accion_respuesta(const Respuesta& respuesta) {
    if (!respuesta.aceptada()) {
        return AccionRespuesta{{},
                               respuesta.fallo.empty()
                                   ? cita(mensaje_no_aceptada(respuesta.estado, respuesta.texto))
                                   : respuesta.fallo};
    }
    if (respuesta.texto.find(kClaveExito) == std::string::npos) {
        return AccionRespuesta{{}, cita(respuesta.texto)};
    }
    return AccionRespuesta{cortar_valor(respuesta.texto, kClaveCude, "\"").value_or(""),
                           std::nullopt};
}

}  // namespace fe::plemsi
