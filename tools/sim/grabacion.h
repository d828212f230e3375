#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace fe::sim {

// The simulator's memory, kept in the record folder when one is given:
// - every request received, one file per request, "peticion-000001.txt" and on, holding the exact
//   bytes (request line, header lines, blank line, body);
// - the largest number of requests held at once, in "simultaneas.txt";
// - the documents accepted, in "aceptadas.txt" (provider TAB number TAB CUFE per line), so that a
//   simulator restarted on the same folder still answers "already exists".
class Grabacion {
public:
    explicit Grabacion(std::optional<std::filesystem::path> carpeta);

    void guardar_peticion(const std::string& bruto);

    // The CUFE accepted before for that provider and document number.
    std::optional<std::string> aceptada(const std::string& proveedor, const std::string& numero);
    void aceptar(const std::string& proveedor, const std::string& numero, const std::string& cufe);
    // Whether a CUFE was issued by this simulator (for attachments).
    bool cufe_emitido(const std::string& cufe);
    // Rewrites "simultaneas.txt" with the largest number of requests held at once.
    void anotar_simultaneas(int maximo);

private:
    std::optional<std::filesystem::path> carpeta_;
    std::mutex mutex_;
    int siguiente_ = 1;
    std::map<std::string, std::string> aceptadas_;
};

}  // namespace fe::sim
