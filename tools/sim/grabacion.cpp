/*
 * Keeps the numbered copies of requests and the map of accepted documents, in memory and, when
 * there is a folder, on disk. The constructor rebuilds both the counter and the map from that
 * folder; afterwards aceptar adds to the map and the file together, and aceptada and cufe_emitido
 * read the map alone. mutex_ covers the counter and the map, which request threads share.
 */
#include "tools/sim/grabacion.h"

#include <cstdio>
#include <fstream>

namespace fe::sim {
namespace {

constexpr const char* kArchivoAceptadas = "aceptadas.txt";

// Tabs and line breaks would break the lines of the file; a document number never needs them.
std::string limpio(std::string texto) {
    for (char& c : texto) {
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return texto;
}

// Has the form of the first two columns of a line in the file, "FACTURA1", tab, "FE12", so a
// loaded line can serve as key without being rebuilt.
std::string clave(const std::string& proveedor, const std::string& numero) {
    return limpio(proveedor) + '\t' + limpio(numero);
}

}  // namespace

Grabacion::Grabacion(std::optional<std::filesystem::path> carpeta) : carpeta_(std::move(carpeta)) {
    if (!carpeta_) {
        return;
    }
    std::filesystem::create_directories(*carpeta_);
    // Numbering goes on after the requests recorded by an earlier run.
    for (const auto& e : std::filesystem::directory_iterator(*carpeta_)) {
        const std::string nombre = e.path().filename().string();
        int n = 0;
        // Folder order is not fixed, so the highest number is kept: after "peticion-000041.txt"
        // the next is 42. Names that do not fit are passed over.
        if (std::sscanf(nombre.c_str(), "peticion-%d.txt", &n) == 1 && n >= siguiente_) {
            siguiente_ = n + 1;
        }
    }
    std::ifstream f(*carpeta_ / kArchivoAceptadas);
    std::string linea;
    // A missing file just gives no lines. The last tab splits key from CUFE; a line with no tab or
    // a single one is skipped.
    while (std::getline(f, linea)) {
        const auto a = linea.find('\t');
        const auto b = linea.rfind('\t');
        if (a != std::string::npos && b != a) {
            aceptadas_[linea.substr(0, b)] = linea.substr(b + 1);
        }
    }
}

void Grabacion::guardar_peticion(const std::string& bruto) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The number is taken under the lock, so two requests cannot share a file name. It advances
    // even without a folder.
    const int n = siguiente_++;
    if (!carpeta_) {
        return;
    }
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "peticion-%06d.txt", n);
    std::ofstream f(*carpeta_ / nombre, std::ios::binary);
    f << bruto;
}

std::optional<std::string> Grabacion::aceptada(const std::string& proveedor,
                                               const std::string& numero) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = aceptadas_.find(clave(proveedor, numero));
    return it == aceptadas_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void Grabacion::aceptar(const std::string& proveedor, const std::string& numero,
                        const std::string& cufe) {
    std::lock_guard<std::mutex> lock(mutex_);
    // emplace leaves an existing entry alone, so the first CUFE stays and no second line is
    // written. It must stand before the folder test, or a run without a folder would remember
    // nothing.
    if (!aceptadas_.emplace(clave(proveedor, numero), cufe).second || !carpeta_) {
        return;
    }
    std::ofstream f(*carpeta_ / kArchivoAceptadas, std::ios::app | std::ios::binary);
    f << clave(proveedor, numero) << '\t' << limpio(cufe) << '\n';
}

// Takes no lock and uses one fixed temporary name, so calls must not overlap.
void Grabacion::anotar_simultaneas(int maximo) {
    if (!carpeta_) {
        return;
    }
    // Written whole and then renamed, so that a reader never sees half a number.
    const std::filesystem::path temporal = *carpeta_ / "simultaneas.txt.tmp";
    {
        // The block closes the stream, and so writes out its contents, before the rename.
        std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
        f << maximo << '\n';
    }
    // With the error code a failed rename does not throw; the former figure stays in place.
    std::error_code ec;
    std::filesystem::rename(temporal, *carpeta_ / "simultaneas.txt", ec);
}

bool Grabacion::cufe_emitido(const std::string& cufe) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [k, v] : aceptadas_) {
        if (v == cufe) {
            return true;
        }
    }
    return false;
}

}  // namespace fe::sim
