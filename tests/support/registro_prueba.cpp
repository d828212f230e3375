/*
 * Composes a small registry file in memory, writes it, and swaps the process environment over to
 * it; the destructor puts the environment back.
 */
#include "tests/support/registro_prueba.h"

#include <cstdlib>

#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {

RegistroPrueba::RegistroPrueba(const std::filesystem::path& archivo, const std::string& instalacion,
                               const std::map<std::string, std::string>& ajustes) {
    std::string texto;
    // An empty argument omits its whole section, header included.
    if (!instalacion.empty()) {
        texto += "[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]\nDirectorio=" + instalacion +
                 "\n";
    }
    if (!ajustes.empty()) {
        texto += "[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\EnvioFE]\n";
        for (const auto& [nombre, valor] : ajustes) {
            texto += nombre + "=" + valor + "\n";
        }
    }
    escribir_archivo(archivo, texto);
    // The old value is copied before setenv replaces it; the flag distinguishes a variable set to
    // empty text from one that was not set.
    if (const char* v = std::getenv("ORDAL_REGISTRO")) {
        anterior_ = v;
        habia_anterior_ = true;
    }
    setenv("ORDAL_REGISTRO", archivo.c_str(), 1);
}

RegistroPrueba::~RegistroPrueba() {
    if (habia_anterior_) {
        setenv("ORDAL_REGISTRO", anterior_.c_str(), 1);
    } else {
        unsetenv("ORDAL_REGISTRO");
    }
}

}  // namespace fe::prueba
