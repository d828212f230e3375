#include "services/servidores.h"

#include <optional>

#include "services/archivos.h"

namespace fe {

std::vector<std::string> partir_servidores(std::string_view contenido) {
    // The line buffer holds 255 characters and a closing zero: a longer line is cut, and the
    // entry ends at a zero byte as the buffer's text does.
    constexpr std::size_t kMaximo = 255;
    std::vector<std::string> servidores;
    std::string linea;
    bool pendiente = false;  // text read since the last line end
    for (std::size_t i = 0; i < contenido.size(); ++i) {
        const char c = contenido[i];
        if (c != '\r' && c != '\n') {
            if (linea.size() < kMaximo) {
                linea += c;
            }
            pendiente = true;
            continue;
        }
        servidores.push_back(linea.substr(0, linea.find('\0')));
        linea.clear();
        pendiente = false;
        if (c == '\r') {
            ++i;  // the LF of a CR LF pair, dropped unseen
        }
    }
    // A last line without its line end is an entry too: an editor that drops the final line end
    // must not leave the list empty and the sign-in without a server.
    if (pendiente) {
        servidores.push_back(linea.substr(0, linea.find('\0')));
    }
    return servidores;
}

std::vector<std::string> leer_servidores(const std::filesystem::path& archivo) {
    const std::optional<std::string> contenido = leer_todo(archivo);
    if (!contenido) {
        return {};
    }
    return partir_servidores(*contenido);
}

}  // namespace fe
