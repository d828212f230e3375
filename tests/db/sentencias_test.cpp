// Connections, bound parameters, statements without rows, errors, the prepared statement cache
// and blobs written back by key.

#include <string>
#include <vector>

#include "services/db/error.h"
#include "tests/db/base_tipos.h"

namespace fe::prueba {
namespace {

using db::Error;
using db::EstadoConexion;
using db::TipoError;

// The error a call throws; fails the test when it throws none.
template <typename F>
Error error_de(F f) {
    try {
        // Only db::Error is caught: an exception of another type leaves this function and fails
        // the test as unexpected, so a wrong error class cannot pass for the right one.
        f();
    } catch (const Error& e) {
        return e;
    }
    // ADD_FAILURE marks the test failed but lets it run on, which is why an error still has to be
    // returned; the fatal FAIL() would not compile in a function that returns a value.
    ADD_FAILURE() << "no error";
    return Error(TipoError::otro, "");
}

class Conexiones : public BaseTipos {};

TEST_F(Conexiones, ParametersStateAndReconnection) {
    db::Conexion c;
    EXPECT_EQ(c.estado(), EstadoConexion::cerrada);
    // The parameters are set in one letter case and read back in another: names ignore case, and
    // one that was not set reads as an empty text.
    c.parametro("DATABASE", ruta_.string());
    c.parametro("user_name", "SYSDBA");
    EXPECT_EQ(c.parametro("Database"), ruta_.string());
    EXPECT_EQ(c.parametro("User_Name"), "SYSDBA");
    EXPECT_EQ(c.parametro("password"), "");
    c.conectar();
    EXPECT_EQ(c.estado(), EstadoConexion::abierta);
    EXPECT_TRUE(c.conectada());

    // Connecting again disconnects first and gives a working connection.
    db::ResultSet rs;
    rs.abrir(c, "SELECT ID FROM TIPOS WHERE ID = ?", {db::entero(1)});
    c.conectar();
    EXPECT_EQ(c.estado(), EstadoConexion::abierta);
    // The result set opened before the reconnection is used again. Asking for row 3 instead of row
    // 1 shows that the answer comes from the new attachment and is not left over from the old one.
    rs.abrir(c, "SELECT ID FROM TIPOS WHERE ID = ?", {db::entero(3)});
    EXPECT_EQ(rs.campo("ID").entero(), 3);

    // A statement on a disconnected connection connects it with its parameters.
    c.desconectar();
    EXPECT_EQ(c.estado(), EstadoConexion::cerrada);
    rs.abrir(c, "SELECT ID FROM TIPOS WHERE ID = ?", {db::entero(4)});
    EXPECT_EQ(rs.campo("ID").entero(), 4);
    EXPECT_EQ(c.estado(), EstadoConexion::abierta);
}

// The engine this process runs keeps its page cache small (the default, 2048 pages, filled as a
// long run walked new invoices); the setting is honoured only when passed as configuration.
TEST_F(Conexiones, AnEmbeddedAttachmentHoldsTheEnginesPageCacheSmall) {
    db::Conexion c;
    c.parametro("DATABASE", ruta_.string());
    c.parametro("user_name", "SYSDBA");
    db::ResultSet rs;
    rs.abrir(c, "SELECT MON$PAGE_BUFFERS FROM MON$DATABASE");
    EXPECT_EQ(rs.campo(0).entero(), 256);
}

TEST_F(Conexiones, WrongPathIsAConnectionError) {
    db::Conexion c;
    // The folder itself does not exist, so the attachment fails whatever the engine would do about
    // a missing file.
    std::string ruta = (dir_ / "no-existe" / "general.fdb").string();
    c.parametro("Database", ruta);
    c.parametro("User_Name", "SYSDBA");
    Error e = error_de([&] { c.conectar(); });
    EXPECT_EQ(e.tipo(), TipoError::conexion);
    EXPECT_NE(std::string(e.what()).find(ruta), std::string::npos) << e.what();
    // What failed, in Spanish, before the engine's own text.
    EXPECT_EQ(
        std::string(e.what()).rfind("No se pudo conectar a la base de datos " + ruta + ": ", 0), 0u)
        << e.what();
    EXPECT_NE(e.codigo(), 0);
    EXPECT_EQ(c.estado(), EstadoConexion::cerrada);
    db::ResultSet rs;
    // The statement would be valid on an open connection. Opening it connects first, so the
    // failure is reported as a connection error, not a statement error, and the result set stays
    // inactive.
    EXPECT_EQ(error_de([&] { rs.abrir(c, "SELECT 1 FROM RDB$DATABASE"); }).tipo(),
              TipoError::conexion);
    EXPECT_FALSE(rs.activo());
}

class Parametros : public BaseTipos {};

TEST_F(Parametros, ValuesAreBoundAsTheyStand) {
    db::ResultSet rs;
    const char* sql = "SELECT ID FROM TIPOS WHERE C_VARCHAR = ?";
    rs.abrir(db, sql, {db::texto("O'Brien")});
    ASSERT_EQ(rs.cantidad(), 1u);
    EXPECT_EQ(rs.campo("ID").entero(), 3);
    // Spliced into the SQL, this value would make the condition true for every row. Bound, it is a
    // plain text that no row holds, so the set is empty.
    rs.abrir(db, sql, {db::texto("x' OR '1'='1")});
    EXPECT_EQ(rs.cantidad(), 0u);
    // The literal is split after \xD1 because a hexadecimal escape takes in every hex digit that
    // follows: unsplit, the "a" of "and" would become part of the escape.
    rs.abrir(db, sql,
             {db::texto("\xD1"
                        "and\xFA caf\xE9")});
    EXPECT_EQ(rs.cantidad(), 1u);

    // Stored as it stands, quotes and code page bytes included.
    const std::string raro = "a'b\"c; DROP TABLE TIPOS; --\xE9";
    EXPECT_EQ(db.ejecutar("UPDATE TIPOS SET C_VARCHAR = ? WHERE ID = ?",
                          {db::texto(raro), db::entero(2)}),
              1);
    EXPECT_EQ(fila(2).campo("C_VARCHAR").texto(), raro);
}

TEST_F(Parametros, TypedValues) {
    db::ResultSet rs;
    rs.abrir(db, "SELECT ID FROM TIPOS WHERE C_FECHA = ?", {db::fecha(Fecha{2024, 2, 29})});
    ASSERT_EQ(rs.cantidad(), 1u);
    EXPECT_EQ(rs.campo("ID").entero(), 1);
    // BETWEEN includes both ends. The range stops on 28 February 2024, one day before the date row
    // 1 was just found by, so row 3 alone matches.
    rs.abrir(db, "SELECT ID FROM TIPOS WHERE C_FECHA BETWEEN ? AND ? ORDER BY ID",
             {db::fecha(Fecha{1999, 1, 1}), db::fecha(Fecha{2024, 2, 28})});
    ASSERT_EQ(rs.cantidad(), 1u);
    EXPECT_EQ(rs.campo("ID").entero(), 3);
    // The amount is given in ten-thousandths: 99999999999999900 / 10000 = 9999999999999.99,
    // fifteen significant digits that a passage through binary floating point could disturb.
    rs.abrir(db, "SELECT ID FROM TIPOS WHERE C_N152 = ?",
             {db::monto(Monto::desde_diezmilesimas(99999999999999900))});
    EXPECT_EQ(rs.cantidad(), 1u);
    // A text bound against a numeric column is compared as a number.
    rs.abrir(db, "SELECT ID FROM TIPOS WHERE C_N152 = ?", {db::texto("-0.05")});
    EXPECT_EQ(rs.campo("ID").entero(), 3);

    // One statement binds five kinds of value. Escalado is a whole number with a power of ten:
    // -12345 with exponent -3 is -12.345, the text read back below. The null replaces the date
    // that row 1 held.
    db.ejecutar(
        "UPDATE TIPOS SET C_N184 = ?, C_HORA = ?, C_MOMENTO = ?, C_DOBLE = ?, C_FECHA = ? "
        "WHERE ID = ?",
        {db::Valor(db::Escalado{-12345, -3}), db::Valor(Hora{7, 8, 9, 5000}),
         db::Valor(FechaHora{{2023, 1, 2}, {3, 4, 5, 0}}), db::Valor(2.25), db::nulo(),
         db::entero(1)});
    db::ResultSet r1 = fila(1);
    EXPECT_EQ(r1.campo("C_N184").texto(), "-12.345");
    EXPECT_EQ(r1.campo("C_HORA").hora(), (Hora{7, 8, 9, 5000}));
    EXPECT_EQ(r1.campo("C_MOMENTO").texto(), "2023-01-02 03:04:05");
    EXPECT_EQ(r1.campo("C_DOBLE").texto(), "2.25");
    EXPECT_TRUE(r1.campo("C_FECHA").es_nulo());
}

class Sentencias : public BaseTipos {};

TEST_F(Sentencias, RowsAffectedAndCommitted) {
    EXPECT_EQ(db.ejecutar("UPDATE TIPOS SET C_INT = ? WHERE ID IN (2, 4)", {db::entero(7)}), 2);
    // Matching no row is not an error: the count is simply 0.
    EXPECT_EQ(
        db.ejecutar("UPDATE TIPOS SET C_INT = ? WHERE ID = ?", {db::entero(7), db::entero(99)}), 0);
    EXPECT_EQ(db.ejecutar("DELETE FROM TIPOS WHERE ID = ?", {db::entero(3)}), 1);

    // Another attachment sees the changes: each statement commits.
    db::Conexion otra;
    conectar(otra, ruta_);
    db::ResultSet rs;
    rs.abrir(otra, "SELECT COUNT(*) AS N, SUM(C_INT) AS S FROM TIPOS");
    EXPECT_EQ(rs.campo("N").entero(), 3);
    // Row 3 is gone, so the sum is row 1's 2147483647 plus 7 for each of rows 2 and 4: 2147483661.
    // That is past the 32-bit range, hence the LL constant and a read that must not narrow.
    EXPECT_EQ(rs.campo("S").entero(), 2147483647LL + 14);
}

TEST_F(Sentencias, ErrorsCarryTheCategoryAndTheDatabaseText) {
    struct Caso {
        const char* sql;
        db::Parametros parametros;
        TipoError tipo;
        std::vector<const char*> textos;
    };
    // Each case breaks one rule: an unknown table, a text that is no number, 40000 in a column
    // whose limit is 32767, a repeated primary key, a repeated unique code and a null in a
    // required column. The expected texts are fragments, so the engine's wording around them may
    // vary.
    const std::vector<Caso> casos = {
        {"UPDATE NOPE SET A = 1", {}, TipoError::sentencia, {"Table unknown", "NOPE"}},
        {"UPDATE TIPOS SET C_INT = ? WHERE ID = 1",
         {db::texto("abc")},
         TipoError::conversion,
         {"conversion error from string \"abc\""}},
        {"UPDATE TIPOS SET C_SMALL = ? WHERE ID = 1",
         {db::entero(40000)},
         TipoError::conversion,
         {"numeric"}},
        {"INSERT INTO TIPOS (ID) VALUES (?)",
         {db::entero(1)},
         TipoError::restriccion,
         {"PRIMARY or UNIQUE KEY", "TIPOS"}},
        {"UPDATE TIPOS SET C_CODIGO = ? WHERE ID = 2",
         {db::texto("A")},
         TipoError::restriccion,
         {"UNIQUE"}},
        {"UPDATE TIPOS SET C_REQUERIDO = ? WHERE ID = 2",
         {db::nulo()},
         TipoError::restriccion,
         {"C_REQUERIDO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        Error e = error_de([&] { db.ejecutar(c.sql, c.parametros); });
        EXPECT_EQ(e.tipo(), c.tipo) << e.what();
        EXPECT_NE(e.codigo(), 0);
        for (const char* t : c.textos) {
            EXPECT_NE(std::string(e.what()).find(t), std::string::npos) << e.what();
        }
        // rfind with position 0 can match only at the start, so this checks a prefix. \xF3 is the
        // accented o in the Windows-1252 code page.
        EXPECT_EQ(std::string(e.what()).rfind("Fall\xF3 una sentencia en la base de datos: ", 0),
                  0u)
            << e.what();
    }
    // A failed statement leaves nothing behind, and the connection goes on working.
    db::ResultSet r1 = fila(1);
    EXPECT_EQ(r1.campo("C_INT").entero(), 2147483647);
    EXPECT_EQ(r1.campo("C_SMALL").entero(), 32767);
    EXPECT_EQ(fila(2).campo("C_REQUERIDO").texto(), "x");

    db::ResultSet rs;
    Error e = error_de([&] { rs.abrir(db, "SELECT CAST('12x' AS INTEGER) FROM RDB$DATABASE"); });
    EXPECT_EQ(e.tipo(), TipoError::conversion);
    EXPECT_FALSE(rs.activo());
    // A query handed to ejecutar is the caller's mistake, so it is reported as uso, apart from the
    // errors of the statement itself.
    EXPECT_EQ(error_de([&] { db.ejecutar("SELECT ID FROM TIPOS"); }).tipo(), TipoError::uso);
}

TEST_F(Sentencias, SameTextIsPreparedOnce) {
    // One row: start, prepare, open, two fetches (the row and the end), commit.
    const char* sql = "SELECT ID, C_VARCHAR FROM TIPOS WHERE ID = ?";
    db::ResultSet rs;
    long v0 = db.viajes();
    rs.abrir(db, sql, {db::entero(1)});
    long v1 = db.viajes();
    rs.abrir(db, sql, {db::entero(3)});
    long v2 = db.viajes();
    EXPECT_EQ(v1 - v0, 6);
    EXPECT_EQ(v2 - v1, 5);
    EXPECT_EQ(rs.campo("C_VARCHAR").texto(), "O'Brien");  // the reused statement takes new values

    rs.abrir(db, "SELECT ID, C_VARCHAR FROM TIPOS WHERE ID = ? ", {db::entero(1)});
    EXPECT_EQ(db.viajes() - v2, 6);  // another text is another statement

    long v3 = db.viajes();
    db.ejecutar("UPDATE TIPOS SET C_INT = ? WHERE ID = ?", {db::entero(1), db::entero(2)});
    long v4 = db.viajes();
    db.ejecutar("UPDATE TIPOS SET C_INT = ? WHERE ID = ?", {db::entero(2), db::entero(2)});
    // The first update costs exactly one trip more than the second, the prepare. Comparing the two
    // costs keeps the check independent of how many trips an update takes.
    EXPECT_EQ((v4 - v3) - (db.viajes() - v4), 1);
    EXPECT_EQ(fila(2).campo("C_INT").entero(), 2);

    // A new connection starts with no statements and no trips.
    db.conectar();
    EXPECT_EQ(db.viajes(), 0);
    rs.abrir(db, sql, {db::entero(1)});
    // Six trips again, as for the first opening: the text was prepared on the old connection, and
    // the new one has to prepare it anew.
    EXPECT_EQ(db.viajes(), 6);
}

class Blobs : public BaseTipos {};

TEST_F(Blobs, WriteClearAndReadBackByKey) {
    // Larger than one segment, with every byte value.
    std::vector<unsigned char> datos(200000);
    for (std::size_t i = 0; i < datos.size(); ++i) {
        // 7 has no common factor with 256, so any 256 consecutive bytes hold each value once: 0,
        // 7, 14, and so on, with i = 37 giving 259 % 256 = 3.
        datos[i] = static_cast<unsigned char>(i * 7 % 256);
    }
    db::escribir_blob(db, "TIPOS", "ID", db::entero(3), "C_BLOB", db::Bytes{datos});
    EXPECT_EQ(fila(3).campo("C_BLOB").bytes().datos, datos);
    EXPECT_EQ(fila(1).campo("C_BLOB").bytes().datos.size(), 4u);  // other rows untouched

    // The key may be a text even though ID holds numbers. No value at all (nullopt) stores NULL,
    // whereas the empty Bytes written below stores a blob of length zero.
    db::escribir_blob(db, "TIPOS", "ID", db::texto("3"), "C_BLOB", std::nullopt);
    EXPECT_TRUE(fila(3).campo("C_BLOB").es_nulo());

    // The key column need not be ID: code "A" belongs to row 1.
    db::escribir_blob(db, "TIPOS", "C_CODIGO", db::texto("A"), "C_BLOB", db::Bytes{});
    db::ResultSet r1 = fila(1);
    EXPECT_FALSE(r1.campo("C_BLOB").es_nulo());
    EXPECT_TRUE(r1.campo("C_BLOB").bytes().datos.empty());
}

TEST_F(Blobs, RefusedNamesAndMissingRows) {
    // Table and column names cannot be bound as parameters, so they have to be checked before they
    // enter the SQL text. Each position is tried in turn with something other than a plain name,
    // then an empty name and a quoted one.
    const std::vector<std::vector<std::string>> nombres = {
        {"TIPOS; DELETE FROM TIPOS", "ID", "C_BLOB"},
        {"TIPOS", "ID = ID OR 1", "C_BLOB"},
        {"TIPOS", "ID", "C_BLOB = NULL, C_INT"},
        {"", "ID", "C_BLOB"},
        {"\"TIPOS\"", "ID", "C_BLOB"},
    };
    for (const auto& n : nombres) {
        SCOPED_TRACE(n[0] + "|" + n[1] + "|" + n[2]);
        Error e = error_de([&] {
            db::escribir_blob(db, n[0], n[1], db::entero(1), n[2], db::Bytes{{1, 2}});
        });
        EXPECT_EQ(e.tipo(), TipoError::uso);
    }
    // Row 1 was the key in every refused call; its four original bytes show that none of them
    // wrote.
    EXPECT_EQ(fila(1).campo("C_BLOB").bytes().datos.size(), 4u);

    // The names are valid here but no row has key 99. Writing nothing is an error, of type otro,
    // and its text names the table.
    Error e = error_de(
        [&] { db::escribir_blob(db, "TIPOS", "ID", db::entero(99), "C_BLOB", db::Bytes{{1}}); });
    EXPECT_EQ(e.tipo(), TipoError::otro);
    EXPECT_NE(std::string(e.what()).find("TIPOS"), std::string::npos);
}

TEST_F(Blobs, MemoTextsOfAnyLength) {
    std::string largo;
    // The size ends the loop and i only numbers the lines, so the text passes 100000 bytes by less
    // than one line.
    for (int i = 0; largo.size() < 100000; ++i) {
        largo += "l\xEDnea " + std::to_string(i) + " 'citada' \x80\r\n";
    }
    // The long text is followed by the empty one on the same row, so a remainder of the earlier
    // value would show.
    for (const std::string& texto : {std::string("corto \xE9"), largo, std::string()}) {
        SCOPED_TRACE(texto.size());
        db.ejecutar("UPDATE TIPOS SET C_MEMO = ? WHERE ID = ?", {db::texto(texto), db::entero(2)});
        db::ResultSet rs = fila(2);
        EXPECT_EQ(rs.campo("C_MEMO").columna().tipo, db::TipoColumna::memo);
        EXPECT_EQ(rs.campo("C_MEMO").texto(), texto);
    }
}

}  // namespace
}  // namespace fe::prueba
