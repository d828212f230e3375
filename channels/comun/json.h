#pragma once

#include <string>
#include <string_view>

namespace fe {

// The text as the content of a JSON string: the double quote, the backslash and the control
// characters (below 0x20) escaped the JSON way; every other byte as it stands, so an ordinary
// value is unchanged. Works on WIN1252 text (one byte per character) and on UTF-8 alike.
std::string escapar_json(std::string_view texto);

// *escaped* inside a JSON string: Htmlencode first, then JSON string escaping (a backslash or a
// control character survives Htmlencode).
std::string escapar_html_json(std::string_view texto);

}  // namespace fe
