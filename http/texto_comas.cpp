/*
 * Joins in one pass, copying a plain line whole and a quoted one character by character.
 */
#include "http/texto_comas.h"

namespace fe {

std::string texto_comas(const std::vector<std::string>& lineas) {
    std::string r;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        if (i > 0) {
            r += ',';
        }
        const std::string& l = lineas[i];
        // The lines a and b"c give a,"b""c".
        if (l.find_first_of(" ,\"") == std::string::npos) {
            r += l;
            continue;
        }
        r += '"';
        for (char c : l) {
            if (c == '"') {
                r += '"';
            }
            r += c;
        }
        r += '"';
    }
    return r;
}

}  // namespace fe
