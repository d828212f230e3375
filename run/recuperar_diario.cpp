/*
 * Replays the CUFE journal against the company database, one entry at a time in the order read.
 * guardar_entrada settles each entry and says how it ended; this code turns that outcome into
 * counts, messages and the list of entries that still owe attachments.
 */
#include "run/recuperar_diario.h"

#include <vector>

#include "run/guardar.h"
#include "services/db/error.h"

namespace fe {

Recuperacion recuperar_diario(Servicios& servicios, DiarioCufe& diario) {
    Recuperacion r;
    std::vector<EntradaDiario> entradas;
    try {
        entradas = diario.leer();
    } catch (const ErrorDiario& e) {
        // An unreadable journal is reported and gives an empty result; it does not stop the
        // caller.
        servicios.avisos.aviso(e.what());
        return r;
    }
    if (entradas.empty()) {
        return r;
    }
    const std::string instalacion = servicios.instalacion();
    for (const EntradaDiario& e : entradas) {
        const std::string factura = e.prefijo + e.numero + ": ";
        std::string actual;
        // The try stands inside the loop so that one entry's failure leaves the others their turn.
        try {
            const DestinoEntrada destino = guardar_entrada(servicios.conexiones.compania, diario, e,
                                                           nullptr, actual, instalacion);
            // Decided apart from the switch because a code stored now and one stored earlier can
            // both owe attachments. The other outcomes leave the invoice without this code, so
            // nothing is sent for them.
            if ((destino == DestinoEntrada::guardada || destino == DestinoEntrada::ya_estaba) &&
                e.seguimiento.adeuda()) {
                r.adeudadas.push_back(e);
            }
            switch (destino) {
                case DestinoEntrada::guardada:
                    ++r.guardadas;
                    servicios.avisos.aviso(factura + "CUFE " + e.codigo.cufe + " de " + e.canal +
                                           " recuperado del diario y guardado");
                    break;
                // Neither reported nor counted, so guardadas and fallidas need not add up to the
                // number of entries.
                case DestinoEntrada::ya_estaba:
                    break;
                case DestinoEntrada::otro_cufe: {
                    std::string mensaje = factura;
                    mensaje += "la factura ya tiene el CUFE ";
                    mensaje += actual;
                    mensaje += "; se descarta del diario el CUFE ";
                    mensaje += e.codigo.cufe;
                    servicios.avisos.aviso(mensaje);
                    break;
                }
                case DestinoEntrada::no_existe:
                    servicios.avisos.aviso(factura +
                                           "la factura ya no existe; se descarta del diario el "
                                           "CUFE " +
                                           e.codigo.cufe);
                    break;
            }
        } catch (const db::Error& error) {
            // A lost connection would fail the remaining entries as well, so it leaves the loop
            // and discards the counts gathered so far.
            if (error.tipo() == db::TipoError::conexion) {
                throw;
            }
            ++r.fallidas;
            servicios.avisos.aviso(factura + error.what());
        }
    }
    return r;
}

}  // namespace fe
