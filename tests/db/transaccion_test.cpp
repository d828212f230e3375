// Transactions held across statements: what they lock, how long another one waits for the lock,
// and what becomes of them when they end or their connection goes.

#include "services/db/transaccion.h"

#include <chrono>
#include <optional>
#include <string>

#include "services/db/error.h"
#include "tests/db/base_tipos.h"

namespace fe::prueba {
namespace {

using db::Error;
using db::TipoError;
using Reloj = std::chrono::steady_clock;

constexpr const char* kBloquear = "SELECT C_VARCHAR FROM TIPOS WHERE ID = ? WITH LOCK";

// The type of the error a call throws; nullopt when it throws none.
template <typename F>
std::optional<TipoError> tipo_de(F f) {
    try {
        f();
    } catch (const Error& e) {
        return e.tipo();
    }
    return std::nullopt;
}

class Transacciones : public BaseTipos {
protected:
    void SetUp() override {
        BaseTipos::SetUp();
        conectar(otra, ruta_);
    }

    std::string varchar(db::Conexion& c, int id) {
        db::ResultSet rs;
        rs.abrir(c, "SELECT C_VARCHAR FROM TIPOS WHERE ID = ?", {db::entero(id)});
        return rs.campo(0).texto();
    }

    // The type of the error that locking row 1 on the other connection throws, and how long it
    // took; nullopt when the lock was taken.
    std::optional<TipoError> bloquear_en_otra(std::optional<std::chrono::seconds> espera,
                                              std::chrono::milliseconds& tardo) {
        const auto inicio = Reloj::now();
        const std::optional<TipoError> r = tipo_de([&] {
            db::Transaccion t(otra, espera);
            db::ResultSet rs;
            t.abrir(rs, kBloquear, {db::entero(1)});
        });
        tardo = std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - inicio);
        return r;
    }

    db::Conexion otra;  // a second attachment, as another sender would have
};

TEST_F(Transacciones, ALockedRowFailsAtOnceOrAfterTheWaitAndIsFreedByTheEnd) {
    db::Transaccion t(db, std::nullopt);
    db::ResultSet rs;
    t.abrir(rs, kBloquear, {db::entero(1)});
    ASSERT_EQ(rs.cantidad(), 1u);
    EXPECT_TRUE(t.activa());

    std::chrono::milliseconds tardo{};
    EXPECT_EQ(bloquear_en_otra(std::nullopt, tardo), TipoError::bloqueo);
    EXPECT_LT(tardo, std::chrono::milliseconds(500));
    // The engine checks lock time-outs about once a second: a wait of 2 s ends between 1 and 2 s.
    EXPECT_EQ(bloquear_en_otra(std::chrono::seconds(2), tardo), TipoError::bloqueo);
    EXPECT_GE(tardo, std::chrono::milliseconds(900));
    EXPECT_LT(tardo, std::chrono::seconds(6));
    // Readers are not held up, and another row is free.
    EXPECT_EQ(varchar(otra, 1), varchar(db, 1));
    {
        db::Transaccion t2(otra, std::nullopt);
        db::ResultSet otra_fila;
        EXPECT_NO_THROW(t2.abrir(otra_fila, kBloquear, {db::entero(2)}));
    }

    t.deshacer();
    EXPECT_FALSE(t.activa());
    EXPECT_EQ(bloquear_en_otra(std::nullopt, tardo), std::nullopt);
}

TEST_F(Transacciones, WritesAreSeenByOthersOnlyOnceConfirmed) {
    {
        db::Transaccion t(db, std::nullopt);
        EXPECT_EQ(t.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = ?",
                             {db::texto("sin confirmar"), db::entero(1)}),
                  1);
        EXPECT_NE(varchar(otra, 1), "sin confirmar");
        // Dropped without confirming: rolled back.
    }
    EXPECT_NE(varchar(otra, 1), "sin confirmar");

    db::Transaccion t(db, std::nullopt);
    t.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = ?",
               {db::texto("confirmado"), db::entero(1)});
    t.confirmar();
    EXPECT_FALSE(t.activa());
    EXPECT_EQ(varchar(otra, 1), "confirmado");
    EXPECT_EQ(tipo_de([&] { t.ejecutar("DELETE FROM BITACORA"); }), TipoError::uso);
}

TEST_F(Transacciones, AFailedStatementKeepsTheTransactionAndItsLock) {
    db::Transaccion t(db, std::nullopt);
    db::ResultSet rs;
    t.abrir(rs, kBloquear, {db::entero(1)});
    EXPECT_THROW(t.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = ?",
                            {db::texto(std::string(41, 'x')), db::entero(1)}),
                 Error);
    EXPECT_TRUE(t.activa());
    std::chrono::milliseconds tardo{};
    EXPECT_EQ(bloquear_en_otra(std::nullopt, tardo), TipoError::bloqueo);
    t.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = ?", {db::texto("bien"), db::entero(1)});
    t.confirmar();
    EXPECT_EQ(varchar(otra, 1), "bien");
}

TEST_F(Transacciones, ADisconnectRollsItBackAndLaterUseIsAConnectionError) {
    db::Transaccion t(db, std::nullopt);
    t.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = ?",
               {db::texto("perdido"), db::entero(1)});
    db.desconectar();
    EXPECT_FALSE(t.activa());
    EXPECT_EQ(tipo_de([&] { t.ejecutar("DELETE FROM BITACORA"); }), TipoError::conexion);
    EXPECT_NE(varchar(otra, 1), "perdido");
    std::chrono::milliseconds tardo{};
    EXPECT_EQ(bloquear_en_otra(std::nullopt, tardo), std::nullopt);
    // The connection connects again for the next statement; the old transaction stays ended.
    EXPECT_NO_THROW(varchar(db, 1));
    EXPECT_FALSE(t.activa());
    t.deshacer();
}

}  // namespace
}  // namespace fe::prueba
