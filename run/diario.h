#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channels/comun/codigo_proveedor.h"
#include "channels/resultado.h"
#include "services/descriptor.h"

namespace fe {

// The journal of an installation: INSTALL "\DIARIOCUFE.TXT". Without an installation folder
// (the registry key is absent) there is none: the empty path, which is never written, rather than
// a file at the root of the disk.
std::filesystem::path ruta_diario(const std::string& instalacion);

// Whether a path below a root stays there: not empty, and no part of it empty, "." or "..", nor
// holding a control character or ":". A journal line is a file others can write: a path that
// leaves its root is never removed.
bool ruta_restante_valida(std::string_view ruta);

// One code a provider returned, as the journal keeps it until its invoice holds it.
struct EntradaDiario {
    std::string momento;  // when it was received: short date, blank, long time
    std::string fact_id;
    std::string prefijo;
    std::string numero;
    std::string canal;  // "HKA", "FACTURA1", "DISPAPELES", "PLEMSI"
    CodigoProveedor codigo;
    Seguimiento seguimiento{};  // empty: the code is all it owes

    bool operator==(const EntradaDiario&) const = default;
};

// The journal's line for an entry, CR LF included: its fields joined by "|", each byte that could
// break the line apart ("|", "%", control characters, DEL) written as "%" and two hexadecimal
// digits, so that whatever a provider sent comes back byte for byte. An entry that owes nothing
// once stored has the ten fields of the first journals; one with a follow-up adds three: the
// leftover files (each its root's letter, "I" or "P", and its path, joined by the byte 1F), the
// channel's datum, and the attachment marks last, where they can be changed in place.
std::string linea_diario(const EntradaDiario& entrada);
// The entry of one line (without its CR LF); nullopt for a line that is not one (cut short by a
// crash, or written by hand). A leftover file whose path would leave its root is left out.
std::optional<EntradaDiario> leer_linea_diario(std::string_view linea);

// The journal could not be read or written; what() names the file and the cause.
class ErrorDiario : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// This program's hold on an invoice's follow-up, so that no other program sharing the journal
// does it at the same time: a lock on one byte (the invoice's) of a file beside the journal
// (".SEG"), which the system releases when the program ends, however it ends.
class ReclamoSeguimiento {
public:
    ReclamoSeguimiento() = default;  // holds nothing: there is no journal to share
    explicit ReclamoSeguimiento(Descriptor fd) : fd_(std::move(fd)) {}

private:
    Descriptor fd_;
};

// The CUFE journal: one line per code received, appended and flushed to disk before the code goes
// to the database, and dropped once the invoice holds it and owes nothing more, so that a code is
// never lost between the provider's answer and the commit, nor an attachment between the commit
// and its sending. Programs that share an installation folder share the file: every read and
// change is made under a lock of a second file beside it (".LCK"), which is never replaced.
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
    // Marks an attachment of the latest entry of that invoice with that code as done (lower
    // case), in place and without a flush: a program killed afterwards loses nothing, and only a
    // crash of the machine may cost the attachment a second sending. Nothing happens when there
    // is no such entry or mark. Throws ErrorDiario.
    void marcar_adjunto(const std::string& fact_id, const std::string& cufe, std::size_t indice);
    // Drops the entries of that invoice with that code. Throws ErrorDiario; the entries then stay,
    // and a later run drops them when it finds the invoice holding its code.
    void quitar(const std::string& fact_id, const std::string& cufe);
    // Claims the invoice's follow-up without waiting: nullopt while another program (or another
    // claim of this one) holds it. Without a journal file there is nothing to share and the claim
    // holds nothing.
    std::optional<ReclamoSeguimiento> reclamar(const std::string& fact_id) const;

private:
    std::filesystem::path archivo_;
    std::filesystem::path candado_;
    std::filesystem::path reclamos_;
};

}  // namespace fe
