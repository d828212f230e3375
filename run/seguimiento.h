#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "run/diario.h"

namespace fe {

// Removes the leftover files of an entry whose invoice holds its code (INSTALL is the
// installation folder). A file that is not there, or cannot be removed, is passed over.
void borrar_restantes(const Seguimiento& seguimiento, const std::string& instalacion);

// Settles a journal entry: its leftover files are removed when the invoice holds a code (its
// own, or another), then the entry is dropped. A journal that cannot be changed keeps the entry,
// and a later run settles it when it finds the invoice holding its code.
void saldar_entrada(DiarioCufe& diario, const EntradaDiario& entrada,
                    const std::string& instalacion, bool con_codigo);

// The follow-up of a stored code while this program does it: its journal entry, claimed for
// this program. Each attachment is marked done in the journal as its answer comes; once nothing
// is owed, cerrar() removes the leftover files and drops the entry. Destroyed before that, the
// entry stays in the journal with what it still owes, for the next run.
class SeguimientoEnCurso : public AdjuntosDebidos {
public:
    SeguimientoEnCurso(DiarioCufe diario, EntradaDiario entrada, std::string instalacion,
                       ReclamoSeguimiento reclamo);

    // The follow-up of an entry found in the journal (a program stopped in the middle of it):
    // claimed, and read again under the claim. nullopt when another program holds it, or when
    // it no longer owes anything (another program finished it meanwhile). Throws ErrorDiario.
    static std::optional<SeguimientoEnCurso> tomar(DiarioCufe diario, const EntradaDiario& entrada,
                                                   std::string instalacion);

    const EntradaDiario& entrada() const { return entrada_; }
    const Seguimiento& seguimiento() const override { return entrada_.seguimiento; }
    // Whether the attachment of that position is still owed.
    bool debe(std::size_t indice) const override;
    // The attachment's answer is in: marked done here and in the journal (a journal that cannot
    // be changed is passed over: the worst is a second sending after a crash).
    void hecho(std::size_t indice) override;
    // Nothing is owed any more: the leftover files removed, the entry dropped. Nothing happens
    // while something is owed.
    void cerrar();

private:
    DiarioCufe diario_;
    EntradaDiario entrada_;
    std::string instalacion_;
    ReclamoSeguimiento reclamo_;
};

}  // namespace fe
