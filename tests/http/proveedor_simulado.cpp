/*
 * Runs a simulated provider as a separate process and reads back what it recorded. The two sides
 * communicate through files in one folder: the test steers the process by rewriting the control
 * file, and the process leaves its requests and accepted documents in the recording folder.
 * Nothing is cached here, so each query reads the disk again and reflects what has been written by
 * then.
 */
#include "tests/http/proveedor_simulado.h"

#include <algorithm>
#include <fstream>

#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {
namespace {

namespace fs = std::filesystem;

// Runs while the argument for proceso_ is being evaluated, so the empty control file exists before
// the process starts. The caller's options follow the recording and control ones.
std::vector<std::string> con_grabacion(const fs::path& grabacion, const fs::path& control,
                                       std::vector<std::string> opciones) {
    escribir_archivo(control, "");
    opciones.insert(opciones.begin(),
                    {"--record", grabacion.string(), "--control", control.string()});
    return opciones;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which accented
// bytes have where char is signed.
char minuscula(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

// Relies on the declaration order in the class: both paths must be initialised before proceso_,
// whose arguments read them.
ProveedorSimulado::ProveedorSimulado(const fs::path& carpeta, std::vector<std::string> opciones)
    : grabacion_(carpeta / "grabacion"),
      archivo_control_(carpeta / "control.txt"),
      proceso_(con_grabacion(grabacion_, archivo_control_, std::move(opciones))) {}

void ProveedorSimulado::control(const std::string& lineas) {
    escribir_archivo(archivo_control_, lineas);
}

std::vector<PeticionGrabada> ProveedorSimulado::peticiones() const {
    return leer_peticiones(grabacion_);
}

std::vector<PeticionGrabada> leer_peticiones(const fs::path& grabacion) {
    std::vector<fs::path> archivos;
    // A missing folder counts as no requests instead of making directory_iterator throw.
    if (fs::exists(grabacion)) {
        for (const auto& e : fs::directory_iterator(grabacion)) {
            // A prefix test that skips other files in the folder, such as aceptadas.txt.
            if (e.path().filename().string().rfind("peticion-", 0) == 0) {
                archivos.push_back(e.path());
            }
        }
    }
    // Directory iteration has no defined order; arrival order comes from the file names sorting
    // that way.
    std::sort(archivos.begin(), archivos.end());
    std::vector<PeticionGrabada> r;
    for (const auto& a : archivos) {
        r.push_back(partir_peticion(leer_archivo(a)));
    }
    return r;
}

std::map<std::string, std::string> ProveedorSimulado::aceptadas() const {
    return leer_aceptadas(grabacion_);
}

std::map<std::string, std::string> leer_aceptadas(const fs::path& grabacion) {
    std::map<std::string, std::string> r;
    std::ifstream f(grabacion / "aceptadas.txt");
    std::string linea;
    while (std::getline(f, linea)) {
        // provider TAB number TAB code
        const auto a = linea.find('\t');
        const auto b = linea.rfind('\t');
        // Skips lines with fewer than two tabs. "X", "FV9" and "abc" separated by tabs give
        // r["FV9"] = "abc", and a repeated number keeps its last code.
        if (a != std::string::npos && b != a) {
            r[linea.substr(a + 1, b - a - 1)] = linea.substr(b + 1);
        }
    }
    return r;
}

std::string cabecera(const PeticionGrabada& p, const std::string& nombre) {
    for (const auto& l : p.lineas) {
        const auto dos_puntos = l.find(": ");
        // Requiring the colon right at the name's length keeps std::equal inside the line and
        // stops a name from matching a longer one.
        if (dos_puntos == nombre.size() &&
            std::equal(nombre.begin(), nombre.end(), l.begin(),
                       [](char a, char b) { return minuscula(a) == minuscula(b); })) {
            return l.substr(dos_puntos + 2);
        }
    }
    return "";
}

}  // namespace fe::prueba
