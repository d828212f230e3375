#pragma once

#include <string_view>

namespace fe {

// Whether the text is a JSON number as it stands ("-12", "0.5", "1e3"; not "", "007", ".5",
// "ZZZ", " 1"). A JSON document that writes a database text bare, as a number, is valid only
// then.
bool es_numero_json(std::string_view texto);

}  // namespace fe
