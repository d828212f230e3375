#include "channels/hka/resultado.h"

#include <algorithm>
#include <vector>

namespace fe::hka {
namespace {

constexpr std::size_t kCamposLeidos = 11;  // fields 0 to 10

std::vector<std::string> partir(const std::string& linea) {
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
        if (fin != std::string_view::npos && vista.ends_with('\r')) {
            vista.remove_suffix(1);
        }

        std::string linea(vista);
        std::replace(linea.begin(), linea.end(), ' ', '_');
        std::replace(linea.begin(), linea.end(), '.', '_');
        std::vector<std::string> campos = partir(linea);
        r.ultima_linea = std::move(linea);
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

}  // namespace fe::hka
