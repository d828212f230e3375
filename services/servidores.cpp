#include "services/servidores.h"

#include <optional>

#include "services/archivos.h"

namespace fe {

std::vector<std::string> leer_servidores(const std::filesystem::path& archivo) {
    // The line buffer holds 255 characters and a closing zero: a longer line is cut, and the
    // entry ends at a zero byte as the buffer's text does.
    constexpr std::size_t kMaximo = 255;
    std::vector<std::string> servidores;
    const std::optional<std::string> contenido_leido = leer_todo(archivo);
    if (!contenido_leido) {
        return servidores;
    }
    const std::string& contenido = *contenido_leido;
    std::string linea;
    for (std::size_t i = 0; i < contenido.size(); ++i) {
        const char c = contenido[i];
        if (c != '\r' && c != '\n') {
            if (linea.size() < kMaximo) {
                linea += c;
            }
            continue;
        }
        servidores.push_back(linea.substr(0, linea.find('\0')));
        linea.clear();
        if (c == '\r') {
            ++i;  // the LF of a CR LF pair, dropped unseen
        }
    }
    return servidores;
}

}  // namespace fe
