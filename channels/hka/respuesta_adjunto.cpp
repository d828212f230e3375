/*
 * Reads the first line of the attachment answer and judges it by its second field alone.
 */
#include "channels/hka/respuesta_adjunto.h"

#include "services/archivos.h"

namespace fe::hka {

bool adjunto_aceptado(std::string_view linea) {
    const std::size_t fin_0 = linea.find_first_of("| ");
    if (fin_0 == std::string_view::npos) {
        return false;
    }
    const std::string_view resto = linea.substr(fin_0 + 1);
    // "0|200|ok" leaves "200|ok", whose first field matches; in "0| 200" the two separators
    // enclose an empty field 1, so it is refused.
    return resto.substr(0, resto.find_first_of("| ")) == "200";
}

std::optional<RespuestaAdjunto> leer_respuesta_adjunto(const std::filesystem::path& archivo) {
    std::error_code ec;
    if (!std::filesystem::exists(archivo, ec)) {
        return std::nullopt;
    }
    const std::string contenido = leer_archivo(archivo);
    std::string linea = contenido.substr(0, contenido.find('\n'));
    if (linea.ends_with('\r')) {
        linea.pop_back();
    }
    // Judged before the line is moved into the result.
    const bool aceptada = adjunto_aceptado(linea);
    return RespuestaAdjunto{std::move(linea), aceptada};
}

}  // namespace fe::hka
