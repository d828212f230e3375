/*
 * Turns the provider's raw answer texts into values and decisions by cutting out what follows
 * fixed key texts. An invoice answer is judged first by its error text and only then by its
 * StatusCode, so a status of "00" counts as accepted only when error is empty. The outcome is a
 * CUFE to store, a message, both, or an empty action.
 */
#include "channels/factura1/respuesta.h"

#include "channels/comun/claves.h"
#include "services/text/escape.h"

namespace fe::factura1 {
namespace {

// Key texts of the answers: quotes, blank-colon-blank and the value's opening quote.
constexpr std::string_view kClaveToken = "\"token\" : \"";
constexpr std::string_view kClaveError = "\"error\" : \"";
constexpr std::string_view kClaveEstado = "\"StatusCode\" : \"";
constexpr std::string_view kClaveCufe = "\"cufe\" : \"";
constexpr std::string_view kClaveDescripcion = "\"descripcion\" : \"";
// Differs from kClaveError only in its capital E; attachment answers are read with this key,
// invoice answers with the other.
constexpr std::string_view kClaveErrorAdjunto = "\"Error\" : \"";

constexpr const char* kIntermitencia =
    ": Se present\xF3 una intermitencia en la comunicaci\xF3n con la DIAN, reintente enviar la "
    "factura.";
constexpr std::string_view kFacturaExistente = "Factura existente";

// Both rows that store a CUFE pass through here, so the message of a "01" row is dropped along
// with a missing CUFE.
AccionRespuesta guardar(const std::string& cufe, std::optional<std::string> mensaje) {
    if (cufe.empty()) {
        return {};
    }
    return AccionRespuesta{cufe, std::move(mensaje)};
}

AccionRespuesta solo_mensaje(std::string mensaje) {
    return AccionRespuesta{{}, std::move(mensaje)};
}

}  // namespace

std::string token_autenticacion(std::string_view respuesta) {
    return cortar_token(respuesta, kClaveToken);
}

AccionRespuesta accion_respuesta(const std::string& respuesta) {
    const std::string error = valor_clave(respuesta, kClaveError);
    const std::string estado = valor_clave(respuesta, kClaveEstado);
    const std::string cufe = valor_clave(respuesta, kClaveCufe);

    if (!error.empty()) {
        // Only the beginning has to match: "Factura existente en el sistema" also enters this
        // branch, while a shorter text does not.
        if (error.compare(0, kFacturaExistente.size(), kFacturaExistente) == 0) {
            if (estado == "01") {
                return guardar(cufe, ": Error Factura previamente proecsada, CUFE:" + cufe);
            }
            if (estado == "666") {
                return solo_mensaje(kIntermitencia);
            }
            if (estado == "99") {
                return solo_mensaje(": " + error);
            }
            // An existing invoice with another status, "00" included, gives neither a CUFE nor a
            // message.
            return {};
        }
        if (estado == "666") {
            return solo_mensaje(kIntermitencia);
        }
        return solo_mensaje(": " + error);
    }
    if (estado == "00") {
        return guardar(cufe, std::nullopt);
    }
    if (estado == "666") {
        return solo_mensaje(kIntermitencia);
    }
    if (estado == "99") {
        const std::string descripcion = valor_clave(respuesta, kClaveDescripcion);
        return solo_mensaje(": " + Htmldecode(descripcion.empty() ? cita(respuesta) : descripcion));
    }
    return {};
}

std::string texto_archivo_respuesta(const std::string& respuesta) {
    std::string r;
    // Each replacement shortens the text, so the original size plus the CR LF is enough room.
    r.reserve(respuesta.size() + 2);
    std::size_t desde = 0;
    for (std::size_t p = respuesta.find(" : "); p != std::string::npos;
         p = respuesta.find(" : ", desde)) {
        r.append(respuesta, desde, p - desde);
        r += ':';
        // The search resumes after the three characters replaced, so a blank belongs to one match
        // only: "a : : b" becomes "a:: b".
        desde = p + 3;
    }
    r.append(respuesta, desde, std::string::npos);
    r += "\r\n";
    return r;
}

std::string error_adjunto(std::string_view respuesta) {
    return valor_clave(respuesta, kClaveErrorAdjunto);
}

std::string texto_no_aceptada(const Respuesta& respuesta) {
    return respuesta.fallo.empty() ? Htmldecode(cita(respuesta.texto)) : respuesta.fallo;
}

}  // namespace fe::factura1
