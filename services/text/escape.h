#pragma once

#include <string>
#include <string_view>

namespace fe {

// "&", the double quote, "<" and ">" to their entities, in that order.
std::string Htmlencode(std::string_view texto);
// The four entities back, "&amp;" last, so one level is undone at a time.
std::string Htmldecode(std::string_view texto);

// Text for the content of an XML element: "&", "<" and ">" to their entities, so that a value a
// user typed ("A&B", "<10") keeps the document well formed and the reader gets the value back.
// A text without them is returned as it is.
std::string escapar_xml(std::string_view texto);

}  // namespace fe
