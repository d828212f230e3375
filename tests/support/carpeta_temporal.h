#pragma once

#include <filesystem>
#include <string>

#include "services/archivos.h"

namespace fe::prueba {

// A fresh folder under the system's temporary folder, removed with its content on destruction.
class CarpetaTemporal {
public:
    explicit CarpetaTemporal(const std::string& prefijo = "fe");
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::filesystem::path& ruta() const { return ruta_; }
    std::filesystem::path operator/(const std::string& nombre) const { return ruta_ / nombre; }

private:
    std::filesystem::path ruta_;
};

// Every byte of a file; throws when it cannot be read.
using fe::leer_archivo;
// Creates the folders above the file as needed; throws when it cannot be written.
void escribir_archivo(const std::filesystem::path& archivo, const std::string& contenido);

}  // namespace fe::prueba
