/*
 * Looks up keys and values in the registry text. Lookups by key go through leer_clave, which loads
 * the file anew and has leer_clave_de scan it line by line; nothing is kept between calls, so an
 * edited file takes effect at the next one. leer_valor and existe_clave are short forms over it.
 */
#include "services/registro.h"

#include <cstdlib>

#include "services/archivos.h"
#include "services/text/blancos.h"
#include "services/text/sin_caso.h"

namespace fe {

std::filesystem::path archivo_registro() {
    const char* v = std::getenv("ORDAL_REGISTRO");
    // A variable set to nothing counts as unset.
    if (v != nullptr && *v != '\0') {
        return v;
    }
    return "/etc/ordal/registro.ini";
}

std::optional<std::string> ClaveRegistro::valor(std::string_view nombre) const {
    for (const auto& [n, v] : valores) {
        if (iguales_sin_caso(n, nombre)) {
            return v;
        }
    }
    return std::nullopt;
}

std::optional<ClaveRegistro> leer_clave(std::string_view clave) {
    const std::optional<std::string> contenido = leer_todo(archivo_registro());
    if (!contenido) {
        return std::nullopt;
    }
    return leer_clave_de(*contenido, clave);
}

std::optional<ClaveRegistro> leer_clave_de(std::string_view contenido, std::string_view clave) {
    std::optional<ClaveRegistro> resultado;
    bool dentro = false;
    std::string_view resto = contenido;
    while (!resto.empty()) {
        const std::size_t fin = resto.find('\n');
        const std::string_view t = sin_espacios(resto.substr(0, fin));
        resto.remove_prefix(fin == std::string_view::npos ? resto.size() : fin + 1);
        if (t.empty() || t.front() == ';' || t.front() == '#') {
            continue;
        }
        if (t.front() == '[' && t.back() == ']') {
            dentro = iguales_sin_caso(sin_espacios(t.substr(1, t.size() - 2)), clave);
            // A section that comes up twice adds to the same result, and one without values still
            // gives a key, with an empty list. Once dentro is true, resultado holds a key, which
            // the emplace_back below relies on.
            if (dentro && !resultado) {
                resultado.emplace();
            }
            continue;
        }
        // The first = divides the line: a=b=c is name a, value b=c.
        const std::size_t igual = t.find('=');
        if (!dentro || igual == std::string_view::npos) {
            continue;
        }
        std::string_view valor = sin_espacios(t.substr(igual + 1));
        // The size test keeps a lone quote, which is both first and last, from being taken for a
        // pair.
        if (valor.size() >= 2 && valor.front() == '"' && valor.back() == '"') {
            valor = valor.substr(1, valor.size() - 2);
        }
        resultado->valores.emplace_back(std::string(sin_espacios(t.substr(0, igual))),
                                        std::string(valor));
    }
    return resultado;
}

bool existe_clave(std::string_view clave) {
    return leer_clave(clave).has_value();
}

std::optional<std::string> leer_valor(std::string_view clave, std::string_view nombre) {
    const std::optional<ClaveRegistro> k = leer_clave(clave);
    return k ? k->valor(nombre) : std::nullopt;
}

}  // namespace fe
