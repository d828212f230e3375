#include "run/recuperar_diario.h"

#include <vector>

#include "run/guardar.h"
#include "services/db/error.h"

namespace fe {

Recuperacion recuperar_diario(Tfdm& fdm, DiarioCufe& diario) {
    Recuperacion r;
    std::vector<EntradaDiario> entradas;
    try {
        entradas = diario.leer();
    } catch (const ErrorDiario& e) {
        fdm.mensaje_FE(e.what());
        return r;
    }
    if (entradas.empty()) {
        return r;
    }
    const std::string instalacion = fdm.diraplicacion();
    for (const EntradaDiario& e : entradas) {
        const std::string factura = e.prefijo + e.numero + ": ";
        std::string actual;
        try {
            const DestinoEntrada destino =
                guardar_entrada(fdm.Norvia, diario, e, nullptr, actual, instalacion);
            if ((destino == DestinoEntrada::guardada || destino == DestinoEntrada::ya_estaba) &&
                e.seguimiento.adeuda()) {
                r.adeudadas.push_back(e);
            }
            switch (destino) {
                case DestinoEntrada::guardada:
                    ++r.guardadas;
                    fdm.mensaje_FE(factura + "CUFE " + e.codigo.cufe + " de " + e.canal +
                                   " recuperado del diario y guardado");
                    break;
                case DestinoEntrada::ya_estaba:
                    break;
                case DestinoEntrada::otro_cufe: {
                    std::string mensaje = factura;
                    mensaje += "la factura ya tiene el CUFE ";
                    mensaje += actual;
                    mensaje += "; se descarta del diario el CUFE ";
                    mensaje += e.codigo.cufe;
                    fdm.mensaje_FE(mensaje);
                    break;
                }
                case DestinoEntrada::no_existe:
                    fdm.mensaje_FE(factura +
                                   "la factura ya no existe; se descarta del diario el "
                                   "CUFE " +
                                   e.codigo.cufe);
                    break;
            }
        } catch (const db::Error& error) {
            if (error.tipo() == db::TipoError::conexion) {
                throw;
            }
            ++r.fallidas;
            fdm.mensaje_FE(factura + error.what());
        }
    }
    return r;
}

}  // namespace fe
