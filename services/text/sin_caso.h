#pragma once

#include <string>
#include <string_view>

namespace fe {

// Comparisons that ignore the letter case of ASCII letters only, whatever the C locale says: the
// names they compare (header names, registry keys, column names, file names) are matched the same
// way on every machine, and bytes of the code page above 0x7F are compared as they are.

constexpr char minuscula_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool iguales_sin_caso(std::string_view a, std::string_view b);
bool empieza_sin_caso(std::string_view texto, std::string_view prefijo);
std::string minusculas_ascii(std::string_view texto);

}  // namespace fe
