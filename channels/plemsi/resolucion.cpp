/*
 * Builds the printed sentence about the numbering authorization, found by the invoice's prefix and
 * authorization number. A range reads like "del FE 1 al FE 500".
 */
#include "channels/plemsi/construccion.h"

namespace fe::plemsi {

std::string texto_resolucion(Construccion& c) {
    // The database writes the dates (year-month-day) and the range bounds as whole numbers.
    const db::ResultSet& r = c.f.consulta(
        "SELECT 'Res. DIAN ' || AUTO_NUMERO || ' de ' || AUTO_FECHA || ' del ' || PREF_PRE || ' ' "
        "|| CAST(AUTO_INICIAL AS BIGINT) || ' al ' || PREF_PRE || ' ' || "
        "CAST(AUTO_FINAL AS BIGINT) AS TEXTO, (AUTO_VENCE - AUTO_FECHA) / 30 AS MESES "
        "FROM AUTORIZACIONES WHERE TIDO_COD = 31 AND PREF_PRE = ? AND AUTO_NUMERO = ?",
        {db::texto(c.f.pref), db::texto(c.texto("AUTORIZACION"))});
    // Without a matching row the text is empty, and escribir_totales still writes the member.
    if (r.fin()) {
        return {};
    }
    std::string texto = r.campo("TEXTO").texto();
    if (c.f.contexto.servicios.configuracion.valor(
            "FACTURACION", "FACTURAS",
            "INCLUIR VIGENCIA EN MESES EN DATO DE IMPRESION NUMERO AUTORIZACION") == "SI") {
        // MESES counts months of 30 days: a validity of 720 days gives " vigencia 24 meses".
        texto += " vigencia " + r.campo("MESES").texto() + " meses";
    }
    return texto;
}

}  // namespace fe::plemsi
