#pragma once

#include <string>

#include "services/db/conexion.h"
#include "services/db/transaccion.h"

namespace fe {

// The row lock of one invoice, held from just before its first request until its code is stored,
// so that no other sender (another workstation, another copy of the program) sends it meanwhile.
// It is a write transaction of its own on the company connection that has locked the FACTURAS
// row (SELECT ... WITH LOCK) without waiting, and re-read FACT_CUFE under the lock. The channel's
// reads run in other transactions, however they are grouped; the store step writes the code in
// this one and commits it, which releases the lock. Destroyed before that, it rolls back.
class ReservaFactura {
public:
    enum class Estado {
        reservada,  // locked, and still without a CUFE: the invoice may be sent
        ocupada,    // another transaction holds the row (another sender, the ERP editing it)
        con_cufe,   // it got a CUFE after the run selected it
        no_existe,  // the row is gone
    };

    // Throws db::Error for anything but a lock conflict (a lost connection, say).
    ReservaFactura(db::Conexion& norvia, std::string fact_id);

    Estado estado() const { return estado_; }
    const std::string& fact_id() const { return fact_id_; }
    // The CUFE found under the lock (con_cufe).
    const std::string& cufe() const { return cufe_; }

    // The lock's transaction, while the lock is held.
    bool activa() const { return transaccion_.activa(); }
    db::Transaccion& transaccion() { return transaccion_; }

    // Set by the store step once the code is committed.
    bool guardada() const { return guardada_; }
    void marcar_guardada() { guardada_ = true; }

private:
    std::string fact_id_;
    db::Transaccion transaccion_;
    Estado estado_ = Estado::ocupada;
    std::string cufe_;
    bool guardada_ = false;
};

}  // namespace fe
