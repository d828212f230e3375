// Reads grouped into one read transaction: each still sees what is committed when it starts,
// writes keep their own transactions, and the group costs one start and one commit in all.

#include "services/db/lecturas_agrupadas.h"

#include <string>

#include "services/db/error.h"
#include "services/db/transaccion.h"
#include "tests/db/base_tipos.h"

namespace fe::prueba {
namespace {

class LecturasAgrupadas : public BaseTipos {
protected:
    std::string varchar(db::Conexion& c, int id) {
        db::ResultSet rs;
        rs.abrir(c, "SELECT C_VARCHAR FROM TIPOS WHERE ID = ?", {db::entero(id)});
        return rs.campo(0).texto();
    }
};

TEST_F(LecturasAgrupadas, EachReadSeesWhatIsCommittedWhenItStarts) {
    db::Conexion otra;
    conectar(otra, ruta_);
    const db::LecturasAgrupadas grupo(db);
    EXPECT_EQ(varchar(db, 2), "");

    // Committed by this connection's own write and by another connection: both seen.
    db.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = 2", {db::texto("propia")});
    EXPECT_EQ(varchar(db, 2), "propia");
    otra.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = 2", {db::texto("ajena")});
    EXPECT_EQ(varchar(db, 2), "ajena");

    // A row lock held by a write transaction (as an invoice's reservation) neither blocks the
    // grouped reads nor shows them its uncommitted change; its commit does.
    db::Transaccion reserva(db, std::nullopt);
    db::ResultSet bloqueo;
    reserva.abrir(bloqueo, "SELECT C_VARCHAR FROM TIPOS WHERE ID = ? WITH LOCK", {db::entero(2)});
    reserva.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = 2", {db::texto("reservada")});
    EXPECT_EQ(varchar(db, 2), "ajena");
    reserva.confirmar();
    EXPECT_EQ(varchar(db, 2), "reservada");
}

TEST_F(LecturasAgrupadas, OneStartAndOneCommitForTheWholeGroup) {
    varchar(db, 1);  // prepared
    long v = db.viajes();
    varchar(db, 1);
    const long suelta = db.viajes() - v;  // start, open, row, end, commit
    EXPECT_EQ(suelta, 5);

    v = db.viajes();
    {
        const db::LecturasAgrupadas grupo(db);
        for (int i = 0; i < 10; ++i) {
            varchar(db, 1);
        }
    }
    EXPECT_EQ(db.viajes() - v, 10 * (suelta - 2) + 2);

    // Nested: the inner group ends nothing; the outer one commits.
    v = db.viajes();
    {
        const db::LecturasAgrupadas grupo(db);
        {
            const db::LecturasAgrupadas dentro(db);
            varchar(db, 1);
        }
        varchar(db, 1);
    }
    EXPECT_EQ(db.viajes() - v, 2 * (suelta - 2) + 2);
}

TEST_F(LecturasAgrupadas, AQueryThatWritesAndAFailedQueryLeaveTheGroupUsable) {
    const db::LecturasAgrupadas grupo(db);
    EXPECT_EQ(varchar(db, 3), "O'Brien");
    // The selectable procedure writes: it runs in a read-write transaction of its own, which
    // commits its row.
    db::ResultSet rs;
    rs.abrir(db, "SELECT TOTAL FROM ANOTAR");
    EXPECT_EQ(rs.campo(0).entero(), 1);
    rs.abrir(db, "SELECT TOTAL FROM ANOTAR");
    EXPECT_EQ(rs.campo(0).entero(), 2);
    EXPECT_THROW(rs.abrir(db, "SELECT NO_EXISTE FROM TIPOS"), db::Error);
    EXPECT_EQ(varchar(db, 3), "O'Brien");

    db::Conexion otra;
    conectar(otra, ruta_);
    db::ResultSet bitacora;
    bitacora.abrir(otra, "SELECT COUNT(*) FROM BITACORA");
    EXPECT_EQ(bitacora.campo(0).entero(), 2);
}

TEST_F(LecturasAgrupadas, ADisconnectInsideTheGroupEndsItsTransactionAndReadsGoOn) {
    const db::LecturasAgrupadas grupo(db);
    EXPECT_EQ(varchar(db, 3), "O'Brien");
    db.desconectar();
    // The next read connects again, as every statement does, and starts a new transaction.
    EXPECT_EQ(varchar(db, 3), "O'Brien");
    db.conectar();
    EXPECT_EQ(varchar(db, 3), "O'Brien");
}

}  // namespace
}  // namespace fe::prueba
