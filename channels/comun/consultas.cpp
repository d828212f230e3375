/*
 * Runs the small queries whose values several documents need and copies the columns into plain
 * structs or strings. Each function goes through the invoice's consulta, which returns a reference
 * to a result, so a function reads its columns out before it returns and the caller's values do
 * not depend on later queries.
 */
#include "channels/comun/consultas.h"

namespace fe {

Lugar leer_lugar(Factura& f, const std::string& nit) {
    const db::ResultSet& r =
        f.consulta("SELECT CIU, DPTO, CODCIU, PAISCOD, PAISNOM, CODPT FROM CIUDAD_TERCERO(?)",
                   {db::texto(nit)});
    // The values fill the struct by position and are all strings: a changed order here or in Lugar
    // would still compile and put, say, the department in the city.
    return Lugar{r.campo("CIU").texto(),     r.campo("DPTO").texto(),    r.campo("CODCIU").texto(),
                 r.campo("PAISCOD").texto(), r.campo("PAISNOM").texto(), r.campo("CODPT").texto()};
}

// The nit given is the TERC_NIT key of the row, while the number returned is TERC_NITCONTA; number
// and check digit come from the same row, so they belong together.
NitContable leer_nit_contable(Factura& f, const std::string& nit) {
    const db::ResultSet& r = f.consulta(
        "SELECT TERC_NITCONTA, TERC_DVDIAN FROM TERCEROS WHERE TERC_NIT = ?", {db::texto(nit)});
    return NitContable{r.campo("TERC_NITCONTA").texto(), r.campo("TERC_DVDIAN").texto()};
}

Tercero leer_tercero(Factura& f, const std::string& nit) {
    // The inner join means a customer whose TERC_TIPOID has no TIPO_ID row yields no row at all,
    // so even the name comes back empty. A null TIID_NATUR falls to the ELSE and gives "1".
    // COALESCE skips only a null TERC_EMAILFE; one holding an empty text is kept and TERC_EMAIL is
    // not used.
    const db::ResultSet& r = f.consulta(
        "SELECT CASE WHEN ti.TIID_NATUR = 'N' THEN '2' ELSE '1' END AS TIPO_PERSONA, "
        "ti.TIID_CODIGO, ti.TIID_NOMFE, t.TERC_NOM, t.TERC_ZONAPOSTAL, "
        "COALESCE(t.TERC_EMAILFE, t.TERC_EMAIL) AS EMAIL, t.TERC_MATRICULA, t.TERC_RESPRUT, "
        "t.TERC_DIR FROM TERCEROS t JOIN TIPO_ID ti ON t.TERC_TIPOID = ti.TIID_COD "
        "WHERE t.TERC_NIT = ?",
        {db::texto(nit)});
    Tercero t;
    t.tipo_persona = r.campo("TIPO_PERSONA").texto();
    t.tipo_id = r.campo("TIID_CODIGO").texto();
    t.tipo_id_fe = r.campo("TIID_NOMFE").texto();
    t.nombre = r.campo("TERC_NOM").texto();
    t.zona_postal = r.campo("TERC_ZONAPOSTAL").texto();
    t.email = r.campo("EMAIL").texto();
    t.matricula = r.campo("TERC_MATRICULA").texto();
    t.resprut = r.campo("TERC_RESPRUT").texto();
    t.direccion = r.campo("TERC_DIR").texto();
    return t;
}

// The left join keeps the invoice's own columns when its currency has no TIPOS_MONEDA row; only
// the ISO code is then empty.
DatosFactura leer_datos_factura(Factura& f) {
    // One read of the invoice row serves the payment form, the order, the currency, the
    // VAT-inclusive flag and the factor.
    const db::ResultSet& r = f.consulta(
        "SELECT f.FACT_CONTADO, f.FACT_ORDENCLI, m.TIMO_CODISO, f.FACT_IVAINC, f.FACT_FACTOR "
        "FROM FACTURAS f LEFT JOIN TIPOS_MONEDA m ON m.TIMO_COD = f.FACT_MONEDA "
        "WHERE f.FACT_ID = ?",
        {db::texto(f.id)});
    return DatosFactura{r.campo("FACT_CONTADO").texto(), r.campo("FACT_ORDENCLI").texto(),
                        r.campo("TIMO_CODISO").texto(), r.campo("FACT_IVAINC").texto(),
                        r.campo("FACT_FACTOR").monto()};
}

// The payment form is matched by its name, not by a code, so formap must equal FOPA_NOM as the
// database compares texts.
std::string leer_medio_pago(Factura& f, const std::string& formap) {
    return f
        .consulta("SELECT FOPA_CODDIAN FROM FORMAS_PAGO WHERE FOPA_NOM = ?", {db::texto(formap)})
        .campo("FOPA_CODDIAN")
        .texto();
}

std::string leer_observacion_pie(Factura& f) {
    return f.consulta("SELECT OBFE_TEXTOP FROM OBSERVACIONES_FEL WHERE OBFE_ID = 1")
        .campo("OBFE_TEXTOP")
        .texto();
}

std::string leer_observacion_encabezado(Factura& f) {
    return f.consulta("SELECT OBFE_TEXTOP FROM OBSERVACIONES_FEL WHERE OBFE_ID = 2")
        .campo("OBFE_TEXTOP")
        .texto();
}

}  // namespace fe
