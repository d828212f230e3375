#include "channels/hka/piezas.h"

namespace fe::hka {

PiezasHka leer_piezas(ContextoCanal& contexto) {
    db::ResultSet CFactelec;
    CFactelec.abrir(
        contexto.servicios.conexiones.compania, "SELECT * FROM cadena_factelectronica22(?, ?, ?)",
        {db::entero(31), db::texto(contexto.fila.pref_pre), db::texto(contexto.fila.fact_numero)});
    PiezasHka p;
    for (CFactelec.primero(); !CFactelec.fin(); CFactelec.siguiente()) {
        p.detalle += CFactelec.campo("CADDETALLE").texto();
    }
    if (CFactelec.cantidad() == 0) {
        return p;
    }
    CFactelec.ultimo();
    const auto columna = [&CFactelec](const char* nombre) {
        return CFactelec.campo(nombre).texto();
    };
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
