/*
 * Turns the provider's answer into a refusal message or a CUFE with its date, by cutting out the
 * text between fixed markers. leer_respuesta looks at the state first: 1 leads to the CUFE and
 * fecha_dian, any other value to mensaje_rechazo. What is not found leaves its field unset or
 * empty instead of raising an error.
 */
#include "channels/dispapeles/respuesta.h"

#include "channels/comun/claves.h"
#include "services/text/blancos.h"

namespace fe::dispapeles {
namespace {

constexpr std::string_view kClaveEstado = "\"estadoProceso\":";
// This key stops at the colon, so the value keeps its quotes; kClaveMensaje takes in the opening
// quote, so the messages come without.
constexpr std::string_view kClaveDescripcion = "\"descripcionProceso\":";
constexpr std::string_view kClaveMensaje = "\"descripcionMensaje\":\"";
constexpr std::string_view kClaveCufe = "\"cufe\":\"";
constexpr std::string_view kClaveFecha = "\\nFecFac: ";
constexpr std::string_view kClaveHora = "\\nHorFac:";
constexpr std::string_view kFinLinea = "\\n";

std::optional<std::string> mensaje_rechazo(std::string_view r) {
    const std::size_t p = r.find(kClaveDescripcion);
    if (p == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t inicio = p + kClaveDescripcion.size();
    const std::size_t coma = r.find(',', inicio);
    // The description keeps the quotes of its JSON string.
    std::string mensaje = coma == std::string_view::npos
                              ? std::string()
                              : std::string(r.substr(inicio, coma - inicio));
    // Messages are sought only after the description, never before it.
    std::size_t desde = coma == std::string_view::npos ? inicio : coma;
    for (std::size_t k = r.find(kClaveMensaje, desde); k != std::string_view::npos;
         k = r.find(kClaveMensaje, desde)) {
        const std::size_t valor = k + kClaveMensaje.size();
        const std::size_t comilla = r.find('"', valor);
        mensaje += "\r\n";
        if (comilla == std::string_view::npos) {
            break;
        }
        mensaje.append(r.substr(valor, comilla - valor));
        // Going on from the closing quote makes each search start past the message just added, so
        // the loop ends.
        desde = comilla;
    }
    return mensaje;
}

}  // namespace

std::string fecha_dian(std::string_view respuesta) {
    const std::optional<std::string> fecha = cortar_valor(respuesta, kClaveFecha, kFinLinea);
    const std::optional<std::string> hora = cortar_valor(respuesta, kClaveHora, kFinLinea);
    if (!fecha || !hora || fecha->empty()) {
        return {};
    }
    const std::string_view limpia = sin_blancos(*hora);
    if (limpia.empty()) {
        return {};
    }
    // A time of 10:15:30-05:00 gives 10:15:30; a shorter one is taken whole.
    return *fecha + " " + std::string(limpia.substr(0, 8));
}

LecturaRespuesta leer_respuesta(std::string_view respuesta) {
    LecturaRespuesta lectura;
    const std::optional<std::string> estado = cortar_valor(respuesta, kClaveEstado, ",");
    if (!estado) {
        return lectura;
    }
    // The cut text must be exactly 1; a 1 in quotes counts as a refusal.
    if (*estado != "1") {
        lectura.mensaje = mensaje_rechazo(respuesta);
        return lectura;
    }
    std::optional<std::string> cufe = cortar_valor(respuesta, kClaveCufe, "\"");
    if (!cufe || cufe->empty()) {
        return lectura;
    }
    lectura.cufe = std::move(cufe);
    lectura.fecha_dian = fecha_dian(respuesta);
    return lectura;
}

}  // namespace fe::dispapeles
