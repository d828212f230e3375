#pragma once

#include "services/db/conexion.h"

namespace fe::db {

// While it lives, the queries opened on the connection (ResultSet::abrir) share one read-only,
// read-committed transaction, started by the first of them and committed when this ends. Each
// query still sees the data committed when it starts, as in a transaction of its own, but the
// start and the commit are paid once for the group instead of once per query: over a server,
// two network round trips each. Writes (Conexion::ejecutar, escribir_blob, a Transaccion) keep
// their own transactions, so what they store and when it is durable do not change. A query that
// turns out to write runs in a read-write transaction of its own, as without grouping.
// Read-only read-committed transactions hold back no garbage collection, so a group may last as
// long as one invoice's exchange with its provider.
class LecturasAgrupadas {
public:
    explicit LecturasAgrupadas(Conexion& conexion);
    ~LecturasAgrupadas();  // never throws
    LecturasAgrupadas(const LecturasAgrupadas&) = delete;
    LecturasAgrupadas& operator=(const LecturasAgrupadas&) = delete;

private:
    Conexion& conexion_;
    bool antes_;  // a group already open around this one keeps going
};

}  // namespace fe::db
