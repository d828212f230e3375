#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fe {

// Read-only registry: an INI-style text file whose sections are registry key paths, for example
//   [HKEY_LOCAL_MACHINE\Software\Ordal\NorviaERP2024]
//   Directorio=/srv/erp
// Default file /etc/ordal/registro.ini; the environment variable ORDAL_REGISTRO names another.
// Key paths and value names match without regard to case, as in the Windows registry. The file is
// read on every call (it is small, and read a few times per invoice). Blanks around names and
// values are dropped; a value in double quotes keeps what is between them (SeparadorMiles=" ").
// Lines starting with ";" or "#" are comments.
std::filesystem::path archivo_registro();

// False when the key does not exist (or the file cannot be read).
bool existe_clave(std::string_view clave);
// nullopt when the key or the value does not exist.
std::optional<std::string> leer_valor(std::string_view clave, std::string_view nombre);

// All values of one key, read in one pass over the file.
struct ClaveRegistro {
    std::vector<std::pair<std::string, std::string>> valores;  // name, value; file order
    // The first value of that name (without regard to case), or nullopt.
    std::optional<std::string> valor(std::string_view nombre) const;
};
// nullopt when the key does not exist (or the file cannot be read).
std::optional<ClaveRegistro> leer_clave(std::string_view clave);
// The same over the registry file's text.
std::optional<ClaveRegistro> leer_clave_de(std::string_view contenido, std::string_view clave);

}  // namespace fe
