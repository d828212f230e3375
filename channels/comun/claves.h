#pragma once

#include <optional>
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

// The text after the first occurrence of the key text up to, not including, the first occurrence
// of the delimiter after it; empty when no delimiter follows. nullopt when the key text does not
// occur.
std::optional<std::string> cortar_valor(std::string_view respuesta, std::string_view clave,
                                        std::string_view delimitador);

// The message for an answer whose status is neither 200 nor 201, the first rule that matches:
// the value of "ErrorMessage":{"string":[" up to "]"; for status 502 the bad-gateway text; the
// value of "message":" up to the quote; the first member name of "errors":{"; the whole answer.
std::string mensaje_no_aceptada(int estado, std::string_view respuesta);

// The sign-in token: it starts right after the first occurrence of the key text and ends three
// characters before the first closing brace of the answer (the closing quote and one separator
// between the token and the brace). Empty when the key text or the brace is missing, or when
// that leaves no character.
std::string cortar_token(std::string_view respuesta, std::string_view clave);

}  // namespace fe
