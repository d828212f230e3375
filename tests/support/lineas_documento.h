#pragma once

#include <string>
#include <vector>

#include "services/text/codigo.h"

namespace fe::prueba {

// The lines of a JSON document built in memory, split at CR LF (it has no line break after its
// last line).
inline std::vector<std::string> lineas_de(const std::string& texto) {
    std::vector<std::string> r;
    std::size_t inicio = 0;
    for (std::size_t fin; (fin = texto.find("\r\n", inicio)) != std::string::npos;
         inicio = fin + 2) {
        r.push_back(texto.substr(inicio, fin - inicio));
    }
    r.push_back(texto.substr(inicio));
    return r;
}

// Expected lines, written in UTF-8 in the test source, in the document's code page (WIN1252).
inline std::vector<std::string> en_win1252(const std::vector<std::string>& lineas) {
    std::vector<std::string> r;
    for (const std::string& l : lineas) {
        r.push_back(utf8_a_win1252(l));
    }
    return r;
}

}  // namespace fe::prueba
