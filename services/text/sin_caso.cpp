/*
 * Compares and lowers text byte by byte through minuscula_ascii, with equality built on the prefix
 * test.
 */
#include "services/text/sin_caso.h"

namespace fe {

bool iguales_sin_caso(std::string_view a, std::string_view b) {
    // With equal sizes, a prefix match covers the whole text, so it means equality.
    return a.size() == b.size() && empieza_sin_caso(a, b);
}

bool empieza_sin_caso(std::string_view texto, std::string_view prefijo) {
    if (texto.size() < prefijo.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefijo.size(); ++i) {
        if (minuscula_ascii(texto[i]) != minuscula_ascii(prefijo[i])) {
            return false;
        }
    }
    return true;
}

std::string minusculas_ascii(std::string_view texto) {
    std::string r(texto);
    for (char& c : r) {
        c = minuscula_ascii(c);
    }
    return r;
}

}  // namespace fe
