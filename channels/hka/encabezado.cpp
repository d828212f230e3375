/*
 * Gathers the header data of one invoice with two queries: impr_factura gives the prefix, number,
 * seller and NIT, and that NIT then finds the e-mail address in TERCEROS.
 */
#include "channels/hka/encabezado.h"

#include <optional>
#include <stdexcept>

#include "services/text/numeros.h"

namespace fe::hka {

EncabezadoHka leer_encabezado(ContextoCanal& contexto) {
    db::ResultSet lineas;
    // Only the invoice-level columns are read, and they repeat on every row.
    lineas.abrir(contexto.servicios.conexiones.compania,
                 "SELECT FIRST 1 PREF, NUMERO, VENDEDOR, NIT FROM impr_factura(?, ?)",
                 {db::texto(contexto.fila.fact_id),
                  db::texto(contexto.fila.fact_trm != Monto::desde_entero(1) ? "S" : "N")});
    EncabezadoHka e;
    e.PREF = lineas.campo("PREF").texto();
    e.NUMERO = lineas.campo("NUMERO").texto();
    e.VENDEDOR = lineas.campo("VENDEDOR").texto();
    e.NIT = lineas.campo("NIT").texto();

    const std::optional<long long> numero = a_entero(e.NUMERO);
    // The result file's name is built on NUM, so a number that is not an integer ends the reading
    // here.
    if (!numero) {
        throw std::runtime_error("'" + e.NUMERO + "' no es un n\xFAmero entero v\xE1lido");
    }
    e.NUM = texto_entero(*numero);

    // Reopens the query object shared through contexto, so a caller must not count on rows it held
    // before.
    contexto.consulta.abrir(contexto.servicios.conexiones.compania,
                            "SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = ?",
                            {db::texto(e.NIT)});
    e.email = contexto.consulta.campo(0).texto();
    return e;
}

}  // namespace fe::hka
