#pragma once

#include <string_view>

namespace fe {

// The text without the characters that `quitar` accepts at both ends.
template <typename Predicado>
constexpr std::string_view recortar_si(std::string_view t, Predicado quitar) {
    while (!t.empty() && quitar(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && quitar(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

// The text without the spaces at both ends, as the database trims a number or a code before it
// converts or compares it; tabs and line breaks stay.
constexpr std::string_view sin_blancos(std::string_view t) {
    return recortar_si(t, [](char c) { return c == ' '; });
}

// The text without blanks, tabs and line-end characters at both ends, as a line of a settings file
// or a header value is read.
constexpr std::string_view sin_espacios(std::string_view t) {
    return recortar_si(t, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace fe
