#include "run/reserva.h"

#include "services/db/error.h"
#include "services/db/resultset.h"

namespace fe {
namespace {

// Locks the row as it is fetched; a row another transaction has changed and not yet committed
// fails at once (the transaction does not wait).
constexpr const char* kBloqueo = "SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = ? WITH LOCK";

}  // namespace

ReservaFactura::ReservaFactura(db::Conexion& norvia, std::string fact_id)
    : fact_id_(std::move(fact_id)), transaccion_(norvia, std::nullopt) {
    db::ResultSet fila;
    try {
        transaccion_.abrir(fila, kBloqueo, {db::texto(fact_id_)});
    } catch (const db::Error& e) {
        if (e.tipo() != db::TipoError::bloqueo) {
            throw;
        }
        transaccion_.deshacer();
        estado_ = Estado::ocupada;
        return;
    }
    if (fila.fin()) {
        transaccion_.deshacer();
        estado_ = Estado::no_existe;
        return;
    }
    // The database ignores trailing blanks when it compares: a CUFE of blanks counts as none.
    cufe_ = fila.campo(0).texto();
    if (cufe_.find_first_not_of(' ') != std::string::npos) {
        transaccion_.deshacer();
        estado_ = Estado::con_cufe;
        return;
    }
    estado_ = Estado::reservada;
}

}  // namespace fe
