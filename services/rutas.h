#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fe {

// Turns a Windows-style path of the ERP ("/srv/erp\Facturacion\LOGREST.TXT") into a Linux path:
// every "\" becomes "/", and each component that exists in its folder with other letter case is
// replaced by the existing name, so the program behaves as on a case-insensitive file system.
// Components that do not exist are kept as written. Nothing is created.
// A folder's entries are read once and kept while the folder's modification time stays the same
// (and the folder was not changed in the last moments before they were read), so that a folder
// that keeps every document ever written is not read again for each new name.
std::filesystem::path resolver_ruta(std::string_view ruta);

// The program's own creation or removal of a file in a folder that resolver_ruta looks in. Made
// right before the change and told of it right after, it writes the change into the kept entries
// of the folder, so that the next lookup there does not read the folder again. A change made
// without it is seen all the same, by the folder's modification time.
class CambioEnCarpeta {
public:
    explicit CambioEnCarpeta(const std::filesystem::path& archivo);
    void creado() { anotar(true); }
    void borrado() { anotar(false); }

private:
    void anotar(bool creado);

    std::string carpeta_;
    std::string nombre_;
    bool vigente_ = false;  // the folder was as last seen right before the change
};

// The folder of the running executable (/proc/self/exe), with a trailing "/".
std::filesystem::path carpeta_programa();

}  // namespace fe
