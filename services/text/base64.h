#pragma once

#include <string>
#include <string_view>

namespace fe {

// Standard alphabet, "=" fill, one line without breaks.
std::string base64(std::string_view bytes);

}  // namespace fe
