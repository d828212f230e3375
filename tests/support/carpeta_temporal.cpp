/*
 * Makes uniquely named temporary folders that are deleted with their owner, and writes test files,
 * replacing earlier content.
 */
#include "tests/support/carpeta_temporal.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fe::prueba {

CarpetaTemporal::CarpetaTemporal(const std::string& prefijo) {
    std::string plantilla =
        (std::filesystem::temp_directory_path() / (prefijo + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(plantilla.begin(), plantilla.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + plantilla);
    }
    ruta_ = buffer.data();
}

CarpetaTemporal::~CarpetaTemporal() {
    // With an error code remove_all reports failure without throwing filesystem errors from the
    // destructor; a failed removal is ignored.
    std::error_code ec;
    std::filesystem::remove_all(ruta_, ec);
}

void escribir_archivo(const std::filesystem::path& archivo, const std::string& contenido) {
    std::filesystem::create_directories(archivo.parent_path());
    std::ofstream out(archivo, std::ios::binary | std::ios::trunc);
    out << contenido;
    if (!out) {
        throw std::runtime_error("cannot write " + archivo.string());
    }
}

}  // namespace fe::prueba
