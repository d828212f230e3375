#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fe {

// The server list: one entry per line ended by CR, LF or CR LF; the byte after a CR is always
// dropped; text after the last line end is not an entry; a line is cut at 255 characters.
// An absent or unreadable file gives an empty list.
std::vector<std::string> leer_servidores(const std::filesystem::path& archivo);

}  // namespace fe
