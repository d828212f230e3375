#pragma once

#include <string_view>

namespace fe {

// The text without the spaces at both ends, as the database trims a number or a code before it
// converts or compares it; tabs and line breaks stay.
constexpr std::string_view sin_blancos(std::string_view t) {
    while (!t.empty() && t.front() == ' ') {
        t.remove_prefix(1);
    }
    while (!t.empty() && t.back() == ' ') {
        t.remove_suffix(1);
    }
    return t;
}

// The text without blanks, tabs and line-end characters at both ends, as a line of a settings file
// or a header value is read.
constexpr std::string_view sin_espacios(std::string_view t) {
    const auto espacio = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!t.empty() && espacio(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && espacio(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

}  // namespace fe
