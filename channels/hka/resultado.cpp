/*
 * Interprets the component's answer files. leer_resultado walks the invoice's result text line by
 * line, normalizes and splits each line, and stops at the first one that accepts the given
 * invoice. The attachment functions look only at the first line of their file and apply no
 * replacement to it.
 */
#include "channels/hka/resultado.h"

#include <algorithm>
#include <vector>

#include "services/archivos.h"

namespace fe::hka {
namespace {

constexpr std::size_t kCamposLeidos = 11;  // fields 0 to 10

std::vector<std::string> partir(const std::string& linea) {
    // Starting with one empty field makes the count one more than the number of bars: "a||b" gives
    // 3 fields, and an empty line gives 1.
    std::vector<std::string> campos(1);
    for (const char c : linea) {
        if (c == '|') {
            campos.emplace_back();
        } else {
            campos.back() += c;
        }
    }
    return campos;
}

}  // namespace

LecturaResultado leer_resultado(std::string_view contenido, std::string_view factura) {
    LecturaResultado r;
    while (!contenido.empty()) {
        const std::size_t fin = contenido.find('\n');
        std::string_view vista = contenido.substr(0, fin);
        contenido.remove_prefix(fin == std::string_view::npos ? contenido.size() : fin + 1);
        // A carriage return is dropped only as part of a line end; a last line without LF keeps
        // it.
        if (fin != std::string_view::npos && vista.ends_with('\r')) {
            vista.remove_suffix(1);
        }

        std::string linea(vista);
        // Done before the split, so factura must already have its blanks and full stops replaced:
        // "FE 12" in the file is compared as "FE_12".
        std::replace(linea.begin(), linea.end(), ' ', '_');
        std::replace(linea.begin(), linea.end(), '.', '_');
        std::vector<std::string> campos = partir(linea);
        // Stored before the test, so that a line that does not match is still reported as the last
        // one read.
        r.ultima_linea = std::move(linea);
        // The size test comes first because it guards the indexes up to 10 used here and below.
        if (campos.size() < kCamposLeidos || (campos[1] != "200" && campos[1] != "201") ||
            campos[2] != factura) {
            continue;
        }
        r.aceptada = LineaAceptada{std::move(campos[1]), std::move(campos[3]),
                                   campos[4].substr(0, 19), std::move(campos[10])};
        break;
    }
    return r;
}

bool adjunto_aceptado(std::string_view linea) {
    const std::size_t fin_0 = linea.find_first_of("| ");
    if (fin_0 == std::string_view::npos) {
        return false;
    }
    const std::string_view resto = linea.substr(fin_0 + 1);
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
    const bool aceptada = adjunto_aceptado(linea);
    return RespuestaAdjunto{std::move(linea), aceptada};
}

}  // namespace fe::hka
