/*
 * Runs the queries behind the header and returns their results as plain values. The amounts are
 * summed over the lines with the invoice's FACT_ID, the branch is found from the prefix, and the
 * receiver from the given nit. The queries are separate from the invoice's own lines, whose cursor
 * is not moved here.
 */
#include "channels/factura1/datos_encabezado.h"

#include "services/text/blancos.h"
#include "services/text/escape.h"

namespace fe::factura1 {
namespace {

std::string escapar(const db::ResultSet& r, std::string_view columna) {
    return Htmlencode(r.campo(columna).texto());
}

}  // namespace

// Fields not passed through escapar hold the database text unescaped. Two of the CASE choices hang
// on TIID_NATUR: N gives type 2 and an empty trade name, anything else, NULL included, gives 1 and
// TERC_CONTACTO.
Receptor leer_receptor(Construccion& c, const std::string& nit) {
    // The join is an inner one, so a third party whose TERC_TIPOID is not in TIPO_ID yields no
    // row, just like an unknown nit.
    const db::ResultSet& r = c.consulta(
        "SELECT CASE WHEN ti.TIID_NATUR = 'N' THEN '2' ELSE '1' END AS TIPO_PERSONA, "
        "ti.TIID_CODIGO, "
        "CASE WHEN t.TERC_REGIMEN = '05' THEN '48' ELSE '49' END AS REGIMEN, "
        "t.TERC_ZONAPOSTAL, COALESCE(t.TERC_EMAILFE, t.TERC_EMAIL) AS EMAIL, t.TERC_RESPRUT, "
        "t.TERC_DIR, t.TERC_APELLIDO1, t.TERC_APELLIDO2, t.TERC_NOMBRE2, "
        "CASE WHEN ti.TIID_NATUR = 'N' THEN '' ELSE t.TERC_CONTACTO END AS NOMBRE_COMERCIAL, "
        "t.TERC_EMAIL "
        "FROM TERCEROS t JOIN TIPO_ID ti ON t.TERC_TIPOID = ti.TIID_COD WHERE t.TERC_NIT = ?",
        {db::texto(nit)});
    Receptor x;
    x.tipo_persona = r.campo("TIPO_PERSONA").texto();
    x.tipo_documento = std::string(sin_blancos(r.campo("TIID_CODIGO").texto()));
    x.regimen = escapar(r, "REGIMEN");
    x.zona_postal = r.campo("TERC_ZONAPOSTAL").texto();
    // COALESCE skips only NULL: an empty TERC_EMAILFE is kept and TERC_EMAIL is not used.
    x.email = r.campo("EMAIL").texto();
    x.responsabilidades = r.campo("TERC_RESPRUT").texto();
    x.direccion = escapar(r, "TERC_DIR");
    x.apellido1 = escapar(r, "TERC_APELLIDO1");
    x.apellido2 = escapar(r, "TERC_APELLIDO2");
    x.nombre2 = escapar(r, "TERC_NOMBRE2");
    x.nombre_comercial = escapar(r, "NOMBRE_COMERCIAL");
    x.email_contacto = r.campo("TERC_EMAIL").texto();
    return x;
}

// A line can enter more than one sum: with a rate not excluded, FADE_TOTAL 1080, FADE_INALCM 80
// and no other tax, it adds 1000 in the first sum and 1000 in the second, 2000 in all.
Monto leer_base_gravable(Construccion& c) {
    const db::Parametros id = {db::texto(c.id)};
    // Lines whose rate is not excluded.
    Monto base = c.consulta(
                      "SELECT SUM(d.FADE_TOTAL - d.FADE_IVAMONTO - d.FADE_IMPBA - d.FADE_IMPUPM - "
                      "d.FADE_CONSUMO - d.FADE_INALCM) FROM FACTURAS_DETALLE d "
                      "JOIN TARIFA_IVA t ON t.TAIV_COD = d.FADE_TIVA "
                      "WHERE d.FACT_ID = ? AND t.TAIV_EXCLUIDO = 'N'",
                      id)
                     .campo(0)
                     .monto();
    // Lines with national consumption tax, counted again even when already counted above.
    base +=
        c.consulta(
             "SELECT SUM(FADE_TOTAL - FADE_IVAMONTO - FADE_IMPBA - FADE_IMPUPM - FADE_CONSUMO - "
             "FADE_INALCM) FROM FACTURAS_DETALLE "
             "WHERE FACT_ID = ? AND FADE_CANT <> 0 AND FADE_INALCM <> 0",
             id)
            .campo(0)
            .monto();
    // Free lines at their listed value.
    base += c.consulta(
                 "SELECT SUM(d.FADE_CANT * d.FADE_PRUNIT * f.FACT_FACTOR) FROM FACTURAS_DETALLE d "
                 "JOIN FACTURAS f ON f.FACT_ID = d.FACT_ID "
                 "WHERE d.FACT_ID = ? AND d.FADE_CANT <> 0 AND d.FADE_DTOPORC = 100",
                 id)
                .campo(0)
                .monto();
    return base;
}

// Only lines with a 100 percent discount count, at quantity times unit price times factor: 2 units
// at 500 with factor 1 give 1000. When no line matches, or FACT_IVAINC differs from the value
// asked for, the query still returns one row, with NULL sums.
LineasGratis leer_lineas_gratis(Construccion& c, int tarifa, const std::string& iva_incluido) {
    const db::ResultSet& r = c.consulta(
        "SELECT SUM(d.FADE_CANT * d.FADE_PRUNIT * f.FACT_FACTOR) AS VALOR, "
        "SUM(d.FADE_IVAMONTO * f.FACT_FACTOR) AS IVA FROM FACTURAS_DETALLE d "
        "JOIN FACTURAS f ON f.FACT_ID = d.FACT_ID "
        "WHERE d.FACT_ID = ? AND d.FADE_CANT <> 0 AND d.FADE_DTOPORC = 100 "
        "AND d.FADE_IVAPORC = ? AND f.FACT_IVAINC = ?",
        {db::texto(c.id), db::entero(tarifa), db::texto(iva_incluido)});
    return LineasGratis{r.campo("VALOR").monto(), r.campo("IVA").monto()};
}

DireccionSucursal leer_direccion_sucursal(Construccion& c) {
    const DatosSesion& compania = c.contexto.sesion;
    const std::string sucursal =
        c.consulta("SELECT SUCU_ID FROM PREFIJOS WHERE TIDO_COD = 31 AND PREF_PRE = ?",
                   {db::texto(c.pref)})
            .campo("SUCU_ID")
            .texto();
    // A prefix with no branch, or with branch 0, takes both company values without a second query.
    if (sucursal.empty() || sucursal == "0") {
        return DireccionSucursal{compania.direccion_compania, compania.telefonos_compania};
    }
    const db::ResultSet& r =
        c.consulta("SELECT SUCU_DIRECCION, SUCU_TELEFONOS FROM SUCURSALES WHERE SUCU_ID = ?",
                   {db::texto(sucursal)});
    DireccionSucursal d{r.campo("SUCU_DIRECCION").texto(), r.campo("SUCU_TELEFONOS").texto()};
    // Address and telephones are filled in separately, so a branch with an address but no
    // telephones shows its own address and the company's telephones.
    if (d.direccion.empty()) {
        d.direccion = compania.direccion_compania;
    }
    if (d.telefonos.empty()) {
        d.telefonos = compania.telefonos_compania;
    }
    return d;
}

}  // namespace fe::factura1
