#pragma once

#include <filesystem>
#include <string_view>

namespace fe {

// Turns a Windows-style path of the ERP ("/srv/erp\Facturacion\LOGREST.TXT") into a Linux path:
// every "\" becomes "/", and each component that exists in its folder with other letter case is
// replaced by the existing name (the smallest, when several do), so the program behaves as on a
// case-insensitive file system. A path that exists as written is taken as it is; components that
// do not exist are kept as written. Nothing is created.
std::filesystem::path resolver_ruta(std::string_view ruta);

// The folder of the running executable (/proc/self/exe), with a trailing "/".
std::filesystem::path carpeta_programa();

}  // namespace fe
