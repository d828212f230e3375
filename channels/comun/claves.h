#pragma once

#include <string>
#include <string_view>

namespace fe {

// Provider answers are searched for fixed key texts, never parsed: a key text holds the key's
// quotes, the separator exactly as the provider writes it and the value's opening quote, for
// example "\"cufe\" : \"". Letter case and blanks count.

// The text after the first occurrence of the key text up to, not including, the next double
// quote. Empty when the key text does not occur or no double quote follows. Escape sequences are
// left as they stand.
std::string valor_clave(std::string_view respuesta, std::string_view clave);

// The sign-in token: it starts right after the first occurrence of the key text and ends three
// characters before the first closing brace of the answer (the closing quote and one separator
// between the token and the brace). Empty when the key text or the brace is missing, or when
// that leaves no character.
std::string cortar_token(std::string_view respuesta, std::string_view clave);

}  // namespace fe
