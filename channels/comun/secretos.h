#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace fe {

// The text with every occurrence of each secret replaced by "****", for message texts that quote
// a provider's answer: an answer that echoes the password or the token must not carry it into the
// status line or the message log. Secrets shorter than 6 characters are left alone (as the
// request log does), since replacing them would garble ordinary words.
std::string ocultar_secretos(std::string texto, std::initializer_list<std::string_view> secretos);

}  // namespace fe
