/*
 * Chooses the prefix of an invoice's print layout; the exchange rate is tested first, so a
 * foreign-currency invoice never reaches the FORMATOS query.
 */
#include "channels/hka/eleccion_formato.h"

#include "services/db/resultset.h"

namespace fe::hka {

std::string prefijo_formato(db::Conexion& conexion, Monto fact_trm, const std::string& PREF) {
    if (fact_trm != Monto::desde_entero(1)) {
        return "EXTR";
    }
    db::ResultSet CFormato;
    CFormato.abrir(conexion, "select * from formatos where tido_cod = 31 and form_preffe = ?",
                   {db::texto(PREF)});
    return CFormato.fin() ? PREF : CFormato.campo("PREF_PRE").texto();
}

}  // namespace fe::hka
