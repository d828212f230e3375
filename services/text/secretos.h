#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fe {

// The text with every occurrence of each secret replaced by "****", for texts that may echo a
// credential (a provider's answer quoted in a message, written to an answer file or to the request
// log): the password or the token must not reach the status line, a file or a log. Secrets shorter
// than 4 characters are left alone, since replacing them would garble ordinary text (a digit, a
// short word); a credential that short protects nothing anyway.
std::string ocultar_secretos(std::string texto, const std::vector<std::string_view>& secretos);

}  // namespace fe
