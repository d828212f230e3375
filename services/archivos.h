#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace fe {

// Every byte of the file; nullopt when it cannot be opened or read (absent, a folder, no right to
// read it).
std::optional<std::string> leer_todo(const std::filesystem::path& archivo);

// Every byte of the file. Throws std::runtime_error naming the file when it cannot be opened or
// read.
std::string leer_archivo(const std::filesystem::path& archivo);

}  // namespace fe
