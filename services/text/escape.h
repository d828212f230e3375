#pragma once

#include <string>
#include <string_view>

namespace fe {

// "&", the double quote, "<" and ">" to their entities, in that order.
std::string Htmlencode(std::string_view texto);
// The four entities back, "&amp;" last, so one level is undone at a time.
std::string Htmldecode(std::string_view texto);

}  // namespace fe
