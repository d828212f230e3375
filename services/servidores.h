#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fe {

// The server list: one entry per line ended by CR, LF or CR LF; the byte after a CR is always
// dropped; text after the last line end is the last entry; a line is cut at 255 characters and
// its entry ends at a zero byte. An absent or unreadable file gives an empty list.
std::vector<std::string> leer_servidores(const std::filesystem::path& archivo);
// The same over the file's bytes.
std::vector<std::string> partir_servidores(std::string_view contenido);

}  // namespace fe
