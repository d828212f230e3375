#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "channels/comun/codigo_proveedor.h"

namespace fe {

// The journal of an installation: INSTALL "\DIARIOCUFE.TXT". Without an installation folder
// (the registry key is absent) there is none: the empty path, which is never written, rather than
// a file at the root of the disk.
std::filesystem::path ruta_diario(const std::string& instalacion);

// One code a provider returned, as the journal keeps it until its invoice holds it.
struct EntradaDiario {
    std::string momento;  // when it was received: short date, blank, long time
    std::string fact_id;
    std::string prefijo;
    std::string numero;
    std::string canal;  // "HKA", "FACTURA1", "DISPAPELES", "PLEMSI"
    CodigoProveedor codigo;

    bool operator==(const EntradaDiario&) const = default;
};

// The journal's line for an entry, CR LF included: its fields joined by "|", each byte that could
// break the line apart ("|", "%", control characters, DEL) written as "%" and two hexadecimal
// digits, so that whatever a provider sent comes back byte for byte.
std::string linea_diario(const EntradaDiario& entrada);
// The entry of one line (without its CR LF); nullopt for a line that is not one (cut short by a
// crash, or written by hand).
std::optional<EntradaDiario> leer_linea_diario(std::string_view linea);

// The journal could not be read or written; what() names the file and the cause.
class ErrorDiario : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The CUFE journal: one line per code received, appended and flushed to disk before the code goes
// to the database, and dropped once the invoice holds it, so that a code is never lost between the
// provider's answer and the commit. Programs that share an installation folder share the file:
// every read and change is made under a lock of a second file beside it (".LCK"), which is never
// replaced.
class DiarioCufe {
public:
    // An empty path is a journal that holds nothing and cannot be written.
    explicit DiarioCufe(std::filesystem::path archivo);

    const std::filesystem::path& archivo() const { return archivo_; }

    // Appends the entry and flushes it to disk. Throws ErrorDiario.
    void anotar(const EntradaDiario& entrada);
    // Every entry, oldest first; none when there is no journal. Throws ErrorDiario when it exists
    // but cannot be read.
    std::vector<EntradaDiario> leer() const;
    // The latest entry of an invoice. Throws ErrorDiario.
    std::optional<EntradaDiario> buscar(const std::string& fact_id) const;
    // Drops the entries of that invoice with that code. Throws ErrorDiario; the entries then stay,
    // and a later run drops them when it finds the invoice holding its code.
    void quitar(const std::string& fact_id, const std::string& cufe);

private:
    std::filesystem::path archivo_;
    std::filesystem::path candado_;
};

}  // namespace fe
