/*
 * Follows up an invoice whose code is already stored, from the claim on its journal entry to the
 * entry's removal. tomar claims and rereads the entry, debe and hecho go through the attachment
 * marks as answers come in, and cerrar settles through saldar_entrada. The decisions rest on the
 * copy in entrada_; the journal is updated after it, and its ErrorDiario is swallowed in hecho and
 * saldar_entrada.
 */
#include "run/seguimiento.h"

#include "services/archivos.h"
#include "services/rutas.h"

namespace fe {

void borrar_restantes(const Seguimiento& seguimiento, const std::string& instalacion) {
    for (const ArchivoRestante& a : seguimiento.archivos) {
        const bool en_programa = a.raiz == ArchivoRestante::Raiz::programa;
        // With an empty installation folder the path would become "\" plus a.ruta and point at the
        // root, so such files are skipped; those under the program folder do not need it.
        if (!ruta_restante_valida(a.ruta) || (!en_programa && instalacion.empty())) {
            continue;
        }
        borrar_archivo(resolver_ruta(
            (en_programa ? carpeta_programa().string() : instalacion + "\\") + a.ruta));
    }
}

void saldar_entrada(DiarioCufe& diario, const EntradaDiario& entrada,
                    const std::string& instalacion, bool con_codigo) {
    // The files first: a program stopped between the two finds the entry still open.
    if (con_codigo) {
        // Without a code the files stay on disk, yet the entry is still dropped below.
        borrar_restantes(entrada.seguimiento, instalacion);
    }
    try {
        diario.quitar(entrada.fact_id, entrada.codigo.cufe);
    } catch (const ErrorDiario&) {
    }
}

SeguimientoEnCurso::SeguimientoEnCurso(DiarioCufe diario, EntradaDiario entrada,
                                       std::string instalacion, ReclamoSeguimiento reclamo)
    : diario_(std::move(diario)),
      entrada_(std::move(entrada)),
      instalacion_(std::move(instalacion)),
      reclamo_(std::move(reclamo)) {}

std::optional<SeguimientoEnCurso> SeguimientoEnCurso::tomar(DiarioCufe diario,
                                                            const EntradaDiario& entrada,
                                                            std::string instalacion) {
    std::optional<ReclamoSeguimiento> reclamo = diario.reclamar(entrada.fact_id);
    if (!reclamo) {
        return std::nullopt;
    }
    // Read only after the claim: the caller's copy may be older than another program's work. A
    // different CUFE means the entry now belongs to another code.
    std::optional<EntradaDiario> actual = diario.buscar(entrada.fact_id);
    if (!actual || actual->codigo.cufe != entrada.codigo.cufe || !actual->seguimiento.adeuda()) {
        return std::nullopt;
    }
    return SeguimientoEnCurso(std::move(diario), std::move(*actual), std::move(instalacion),
                              std::move(*reclamo));
}

bool SeguimientoEnCurso::debe(std::size_t indice) const {
    const std::string& marcas = entrada_.seguimiento.adjuntos;
    return indice < marcas.size() &&
           (marcas[indice] == kAdjuntoRepresentacion || marcas[indice] == kAdjuntoNota);
}

void SeguimientoEnCurso::hecho(std::size_t indice) {
    // Also keeps an index past the end of the marks from reaching the access below.
    if (!debe(indice)) {
        return;
    }
    char& marca = entrada_.seguimiento.adjuntos[indice];
    // Changed in memory first, so a journal that fails does not undo it for cerrar, which looks at
    // this copy.
    marca = marca_hecha(marca);
    try {
        diario_.marcar_adjunto(entrada_.fact_id, entrada_.codigo.cufe, indice);
    } catch (const ErrorDiario&) {
    }
}

void SeguimientoEnCurso::cerrar() {
    if (!entrada_.seguimiento.adeuda()) {
        saldar_entrada(diario_, entrada_, instalacion_, true);
    }
}

}  // namespace fe
