#include "services/rutas.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "services/busqueda_carpeta.h"

namespace fe {
namespace fs = std::filesystem;
namespace {

bool existe(const std::string& ruta) {
    struct stat datos {};
    return ::lstat(ruta.c_str(), &datos) == 0;
}

bool es_especial(std::string_view componente) {
    return componente == "." || componente == "..";
}

// "\" as "/", and repeated separators as one, so that the first n components are a prefix of the
// text.
std::string con_barras(std::string_view ruta) {
    std::string texto(ruta);
    std::replace(texto.begin(), texto.end(), '\\', '/');
    texto.erase(std::unique(texto.begin(), texto.end(),
                            [](char a, char b) { return a == '/' && b == '/'; }),
                texto.end());
    return texto;
}

}  // namespace

fs::path resolver_ruta(std::string_view ruta) {
    const std::string texto = con_barras(ruta);
    // Most paths exist as written; nothing can exist with a NUL in its name.
    if (texto.empty() || texto.find('\0') != std::string::npos || existe(texto)) {
        return texto;
    }
    std::vector<std::string> componentes;
    std::vector<std::size_t> fines;  // where each component ends in the text
    for (std::size_t inicio = 0; inicio < texto.size();) {
        const std::size_t fin = std::min(texto.find('/', inicio), texto.size());
        if (fin > inicio) {
            componentes.push_back(texto.substr(inicio, fin - inicio));
            fines.push_back(fin);
        }
        inicio = fin + 1;
    }
    const bool absoluta = texto.front() == '/';

    // The longest leading part that exists as written: its components stand as written, and the
    // component after it does not exist as written. Most often that is all but the last.
    std::size_t escritos = componentes.empty() ? 0 : componentes.size() - 1;
    while (escritos > 0 && !existe(texto.substr(0, fines[escritos - 1]))) {
        --escritos;
    }
    fs::path resultado = absoluta ? fs::path("/") : fs::path();
    if (escritos > 0) {
        resultado = texto.substr(0, fines[escritos - 1]);
    }

    bool buscar = true;
    for (std::size_t i = escritos; i < componentes.size(); ++i) {
        std::string& componente = componentes[i];
        if (buscar && !es_especial(componente)) {
            const std::string carpeta = resultado.empty() ? std::string(".") : resultado.native();
            std::string escrito = carpeta;
            escrito += '/';
            escrito += componente;
            if (i > escritos && existe(escrito)) {
                // As written, in a folder found under another case.
            } else if (std::optional<std::string> nombre = buscar_sin_caso(carpeta, componente)) {
                componente = std::move(*nombre);
            } else {
                // Nothing below a missing component can exist: the rest stays as written.
                buscar = false;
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
