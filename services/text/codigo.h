#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fe {

// Text inside the program is in the code page WIN1252 (the connection's character set).
// Bytes with no WIN1252 character (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// value so that nothing is lost.
std::string win1252_a_utf8(std::string_view texto);
// The number of bytes of that UTF-8 text, without writing it.
std::size_t largo_utf8(std::string_view texto);
// Characters without a WIN1252 byte become "?"; invalid UTF-8 bytes are taken as WIN1252 bytes.
std::string utf8_a_win1252(std::string_view texto);
// The same conversion done in the text itself, for a large answer that must not be held twice.
void utf8_a_win1252_en_sitio(std::string& texto);

}  // namespace fe
