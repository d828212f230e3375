/*
 * Runs the procedure that computes the invoice's text pieces and folds its rows into one
 * PiezasHka. The detail grows with each row, while the other pieces are read once, after the loop.
 */
#include "channels/hka/piezas.h"

namespace fe::hka {

PiezasHka leer_piezas(ContextoCanal& contexto) {
    db::ResultSet filas;
    filas.abrir(
        contexto.servicios.conexiones.compania, "SELECT * FROM cadena_factelectronica22(?, ?, ?)",
        {db::entero(31), db::texto(contexto.fila.pref_pre), db::texto(contexto.fila.fact_numero)});
    PiezasHka p;
    for (filas.primero(); !filas.fin(); filas.siguiente()) {
        p.detalle += filas.campo("CADDETALLE").texto();
    }
    // Without rows there is no last one to move to, so the empty strings are returned as they are.
    if (filas.cantidad() == 0) {
        return p;
    }
    // The loop has left the cursor past the end; columna reads whichever row is current, so this
    // move must come first.
    filas.ultimo();
    const auto columna = [&filas](const char* nombre) { return filas.campo(nombre).texto(); };
    p.CADCLIENTE = columna("CADCLIENTE");
    p.CADENCABEZA = columna("CADENCABEZA");
    p.CADANTICIPO = columna("CADANTICIPO");
    p.CADAUTORIZADO = columna("CADAUTORIZADO");
    p.CADIMPTOS = columna("CADIMPTOS");
    p.CADENTREGA = columna("CADENTREGA");
    p.CADDESCUENTO = columna("CADDESCUENTO");
    p.CADCONDPAGO = columna("CADCONDPAGO");
    p.CADPAGO = columna("CADPAGO");
    p.CADTRM = columna("CADTRM");
    p.CADORDEN = columna("CADORDEN");
    p.CADEXTRA = columna("CADEXTRA");
    return p;
}

}  // namespace fe::hka
