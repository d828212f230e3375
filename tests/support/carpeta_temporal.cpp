#include "tests/support/carpeta_temporal.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fe::prueba {

CarpetaTemporal::CarpetaTemporal(const std::string& prefijo) {
    std::string plantilla =
        (std::filesystem::temp_directory_path() / (prefijo + "-XXXXXX")).string();
    std::vector<char> buffer(plantilla.begin(), plantilla.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + plantilla);
    }
    ruta_ = buffer.data();
}

CarpetaTemporal::~CarpetaTemporal() {
    std::error_code ec;
    std::filesystem::remove_all(ruta_, ec);
}

std::string leer_archivo(const std::filesystem::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + archivo.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
