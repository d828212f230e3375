#include "services/rutas.h"

#include <cctype>
#include <optional>
#include <string>
#include <system_error>

namespace fe {
namespace fs = std::filesystem;
namespace {

bool iguales_sin_caso(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The name under which the component exists in the folder: itself when it exists as written,
// otherwise an entry that differs only in letter case (the smallest, when several do).
std::optional<std::string> nombre_existente(const fs::path& carpeta, const std::string& nombre) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(carpeta / nombre, ec))) {
        return nombre;
    }
    std::optional<std::string> hallado;
    fs::directory_iterator it(carpeta, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string candidato = it->path().filename().string();
        if (iguales_sin_caso(candidato, nombre) && (!hallado || candidato < *hallado)) {
            hallado = std::move(candidato);
        }
    }
    return hallado;
}

}  // namespace

fs::path resolver_ruta(std::string_view ruta) {
    std::string texto(ruta);
    for (char& c : texto) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (texto.empty()) {
        return {};
    }
    fs::path resultado = texto.front() == '/' ? fs::path("/") : fs::path();
    bool existe = true;
    std::size_t inicio = 0;
    while (inicio <= texto.size()) {
        std::size_t fin = texto.find('/', inicio);
        if (fin == std::string::npos) {
            fin = texto.size();
        }
        std::string componente = texto.substr(inicio, fin - inicio);
        inicio = fin + 1;
        if (componente.empty()) {
            continue;
        }
        if (existe && componente != "." && componente != "..") {
            const fs::path carpeta = resultado.empty() ? fs::path(".") : resultado;
            if (std::optional<std::string> nombre = nombre_existente(carpeta, componente)) {
                componente = std::move(*nombre);
            } else {
                // Nothing below a missing component can exist: keep the rest as written.
                existe = false;
            }
        }
        resultado /= componente;
    }
    if (texto.back() == '/' && resultado != fs::path("/")) {
        resultado /= "";
    }
    return resultado;
}

fs::path carpeta_programa() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "";
}

}  // namespace fe
