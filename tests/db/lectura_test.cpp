// Reading results: every column type, the conversions of a cell, Locate.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/db/error.h"
#include "tests/db/base_tipos.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/compania_prueba.h"

namespace fe::prueba {
namespace {

using db::Error;
using db::TipoColumna;
using db::TipoError;

// Adds only a suite name to BaseTipos. SetUp gives each test a new copy of the database file and
// an open db, so rows written by one test are not seen by another.
class Lectura : public BaseTipos {};

TEST_F(Lectura, ColumnTypesAndFullRow) {
    db::ResultSet rs = fila(1);
    // A null texto skips the text comparison; the blob uses it and is checked by its bytes after
    // the loop.
    struct Caso {
        const char* columna;
        TipoColumna tipo;
        const char* texto;
    };
    // Integers sit at the top of their ranges. Scaled values lose trailing zeros, so a column with
    // four decimals gives 0.1, while C_CHAR keeps its padding. Text is expected in single code
    // page bytes. The C_VARCHAR literal is split after \xD1 because the a that follows is a hex
    // digit and would be taken into the escape.
    const std::vector<Caso> casos = {
        {"C_SMALL", TipoColumna::entero, "32767"},
        {"C_INT", TipoColumna::entero, "2147483647"},
        {"C_BIG", TipoColumna::entero, "9223372036854775807"},
        {"C_N92", TipoColumna::escalado, "1234567.89"},
        {"C_N152", TipoColumna::escalado, "9999999999999.99"},
        {"C_N154", TipoColumna::escalado, "0.1"},
        {"C_N184", TipoColumna::escalado, "-12345678901234.5678"},
        {"C_DOBLE", TipoColumna::flotante, "0.1"},
        {"C_FLOAT", TipoColumna::flotante, "1.1"},
        {"C_CHAR", TipoColumna::texto_fijo, "ab   "},
        {"C_VARCHAR", TipoColumna::texto,
         "\xD1"
         "and\xFA"
         " caf\xE9"},
        {"C_FECHA", TipoColumna::fecha, "2024-02-29"},
        {"C_HORA", TipoColumna::hora, "13:45:07"},
        {"C_MOMENTO", TipoColumna::fecha_hora, "2024-12-31 23:59:59"},
        {"C_MEMO", TipoColumna::memo, "L\xEDnea uno\nL\xEDnea dos: \x80"},
        {"C_BLOB", TipoColumna::blob, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        db::Campo campo = rs.campo(c.columna);
        EXPECT_EQ(campo.columna().tipo, c.tipo);
        EXPECT_FALSE(campo.es_nulo());
        if (c.texto != nullptr) {
            EXPECT_EQ(campo.texto(), c.texto);
        }
    }
    // Zero bytes at the start and at the end must survive, so the length cannot come from a
    // terminator.
    EXPECT_EQ(rs.campo("C_BLOB").bytes().datos,
              (std::vector<unsigned char>{0x00, 0xFF, 0x10, 0x00}));
    // escala is an exponent of ten: -2 means two decimals.
    EXPECT_EQ(rs.campo("C_N152").columna().escala, -2);
    EXPECT_EQ(rs.campo("C_CHAR").columna().longitud, 5);
    EXPECT_EQ(rs.campo("C_VARCHAR").columna().longitud, 40);
    // hora() keeps the fourth part, 1234, which texto() left out above.
    EXPECT_EQ(rs.campo("C_HORA").hora(), (Hora{13, 45, 7, 1234}));
    EXPECT_EQ(rs.campo("C_FECHA").fecha(), (Fecha{2024, 2, 29}));
    // A date with time gives its date part and drops the 23:59:59.
    EXPECT_EQ(rs.campo("C_MOMENTO").fecha(), (Fecha{2024, 12, 31}));
    // Columns by position, in table order; names without regard to case.
    EXPECT_EQ(rs.columnas().size(), 19u);
    EXPECT_EQ(rs.columnas()[5].nombre, "C_N152");
    EXPECT_EQ(rs.campo(std::size_t{5}).texto(), "9999999999999.99");
    EXPECT_EQ(rs.campo("c_n152").texto(), "9999999999999.99");
}

TEST_F(Lectura, ScaledIntegersAreExact) {
    db::ResultSet rs = fila(1);
    // monto() counts ten-thousandths, so a column with two decimals gains two zeros:
    // 9999999999999.99 becomes 99999999999999900. The C_N184 value has 18 significant digits, more
    // than a double can hold, so passing through floating point would change its last ones.
    EXPECT_EQ(rs.campo("C_N152").monto().diezmilesimas(), 99999999999999900);
    EXPECT_EQ(rs.campo("C_N184").monto().diezmilesimas(), -123456789012345678);
    EXPECT_EQ(rs.campo("C_N92").monto().diezmilesimas(), 12345678900);
    EXPECT_EQ(rs.campo("C_BIG").entero(), 9223372036854775807);

    // 0.1 + 0.2 from two rows is 0.3 exactly.
    Monto suma;
    rs.abrir(db, "SELECT C_N154 FROM TIPOS WHERE ID IN (1, 3)");
    // The sum is made in whole ten-thousandths, 1000 + 2000 = 3000. Adding the same values as
    // doubles gives 0.30000000000000004.
    for (rs.primero(); !rs.fin(); rs.siguiente()) {
        suma += rs.campo("C_N154").monto();
    }
    EXPECT_EQ(suma, Monto::desde_diezmilesimas(3000));

    db::ResultSet r3 = fila(3);
    // -0.05 is stored as -5 with scale -2. Its whole part is 0, which has no sign, so the minus
    // must be written apart from the digits. The lowest 64-bit value below is the other delicate
    // case: its positive counterpart does not fit in the type.
    EXPECT_EQ(r3.campo("C_N152").texto(), "-0.05");
    EXPECT_EQ(r3.campo("C_N152").monto().diezmilesimas(), -500);
    EXPECT_EQ(r3.campo("C_N184").texto(), "-0.0001");
    EXPECT_EQ(r3.campo("C_BIG").texto(), "-9223372036854775808");
    EXPECT_EQ(r3.campo("C_SMALL").entero(), -32768);
    EXPECT_EQ(r3.campo("C_CHAR").texto(), "\xF1    ");

    db::ResultSet r4 = fila(4);
    // Trailing decimal zeros go, and the point goes too when no decimals are left. The value still
    // converts to an integer through entero().
    EXPECT_EQ(r4.campo("C_N152").texto(), "19");
    EXPECT_EQ(r4.campo("C_N154").texto(), "0.5");
    EXPECT_EQ(r4.campo("C_N152").entero(), 19);
}

TEST_F(Lectura, NullsGiveEmptyValues) {
    db::ResultSet rs = fila(2);
    for (const db::Columna& c : rs.columnas()) {
        // These two columns hold values in row 2; the others must be null.
        if (c.nombre == "ID" || c.nombre == "C_REQUERIDO") {
            continue;
        }
        SCOPED_TRACE(c.nombre);
        // The null check has to come before the type check. entero() on a date with a value
        // throws, as ConversionsThatCannotBeMade shows, yet on a null date it gives 0, and a null
        // blob likewise gives a zero amount and no bytes.
        db::Campo campo = rs.campo(c.nombre);
        EXPECT_TRUE(campo.es_nulo());
        EXPECT_EQ(campo.texto(), "");
        EXPECT_EQ(campo.entero(), 0);
        EXPECT_TRUE(campo.monto().es_cero());
        EXPECT_EQ(campo.fecha(), Fecha{});
        EXPECT_TRUE(campo.bytes().datos.empty());
    }
}

// Ties go away from zero: 1.03125 is 10312.5 ten-thousandths and gives 10313, and its negative
// gives -10313. 2.00005 must stay at 20000, although multiplying it by 10000 as a double could
// land on the tie and push it up.
TEST_F(Lectura, FloatingPointRoundsToFourDecimals) {
    struct Caso {
        double valor;
        std::int64_t diezmilesimas;
    };
    // 1.03125 is a tie; 2.00005 and 123456789.12345 are stored just below one: rounding works
    // on the exact binary value.
    const std::vector<Caso> casos = {
        {1.03125, 10313}, {-1.03125, -10313}, {0.1, 1000},
        {2.00005, 20000}, {1e-9, 0},          {123456789.12345, 1234567891234},
        {-2.5, -25000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        db::ResultSet rs;
        // RDB$DATABASE has a single row, so the cast returns one cell. The value travels to the
        // server as a parameter and comes back as a double column, which is what monto() has to
        // round.
        rs.abrir(db, "SELECT CAST(? AS DOUBLE PRECISION) AS D FROM RDB$DATABASE",
                 {db::Valor(c.valor)});
        EXPECT_EQ(rs.campo("D").monto().diezmilesimas(), c.diezmilesimas);
    }
    db::ResultSet r1 = fila(1);
    // The nearest float to 1.1 is about 1.10000002. flotante() must still give the double 1.1, so
    // the conversion cannot be a plain widening of the stored bits.
    EXPECT_EQ(r1.campo("C_FLOAT").monto().diezmilesimas(), 11000);
    EXPECT_DOUBLE_EQ(r1.campo("C_FLOAT").flotante(), 1.1);
    EXPECT_EQ(fila(3).campo("C_FLOAT").texto(), "-0.5");
}

// Campo::entero of a text agrees with the database's own CAST, value or conversion error.
TEST_F(Lectura, TextToIntegerLikeTheDatabase) {
    // No expected results are listed, since the database supplies them at run time. The list
    // covers blanks, signs, fractions, exponents, hexadecimal, malformed texts, and both 64-bit
    // limits with values beyond the upper one. A new text must fit in the VARCHAR(40) used below.
    const std::vector<std::string> textos = {
        "42",
        " 12 ",
        "12.5",
        "-12.5",
        "12.4",
        "+5",
        "1e2",
        "1.25e1",
        "0x1F",
        ".5",
        "5.",
        "",
        " ",
        "abc",
        "12abc",
        "- 5",
        "\t7",
        "1 2",
        "12,5",
        "1e",
        "9223372036854775807",
        "-9223372036854775808",
        "9223372036854775808",
        "1e20",
    };
    db::ResultSet rs;
    for (const std::string& t : textos) {
        SCOPED_TRACE("'" + t + "'");
        // After the try, one of these two is set: the integer the server produced or the kind of
        // error it raised. Both are declared inside the loop so that nothing carries over from the
        // text before.
        std::optional<long long> de_la_base;
        std::optional<TipoError> error_de_la_base;
        try {
            rs.abrir(db, "SELECT CAST(? AS BIGINT) AS N FROM RDB$DATABASE", {db::texto(t)});
            de_la_base = rs.campo("N").entero();
        } catch (const Error& e) {
            error_de_la_base = e.tipo();
        }
        // The same text now comes back as a text column, so entero() does the conversion in the
        // layer and not on the server. rs is reused even when the opening above failed, which
        // means a failed abrir must leave it fit for another.
        rs.abrir(db, "SELECT CAST(? AS VARCHAR(40)) AS T FROM RDB$DATABASE", {db::texto(t)});
        if (de_la_base) {
            EXPECT_EQ(rs.campo("T").entero(), *de_la_base);
        } else {
            // Without this check, a lost connection or an SQL error would pass for the database
            // refusing the text.
            ASSERT_EQ(error_de_la_base, TipoError::conversion);
            try {
                rs.campo("T").entero();
                ADD_FAILURE() << "no conversion error";
            } catch (const Error& e) {
                EXPECT_EQ(e.tipo(), TipoError::conversion);
            }
        }
    }
}

TEST_F(Lectura, ConversionsThatCannotBeMade) {
    db::ResultSet rs = fila(1);
    // Row 1 holds a value in each of these columns, so the errors come from the type or the
    // content and not from a null.
    EXPECT_THROW(rs.campo("C_FECHA").entero(), Error);
    EXPECT_THROW(rs.campo("C_FECHA").monto(), Error);
    EXPECT_THROW(rs.campo("C_BLOB").entero(), Error);
    EXPECT_THROW(rs.campo("C_VARCHAR").monto(), Error);
    // Row 4 holds 42 with a blank on both sides; monto() accepts the blanks and gives 42 x 10000.
    EXPECT_EQ(fila(4).campo("C_VARCHAR").monto().diezmilesimas(), 420000);
}

// What the user reads when the program misuses a result or a value cannot be converted: Spanish
// sentences in the code page, naming the column or the value.
TEST_F(Lectura, LayerErrorsAreSpanishSentences) {
    // Left unopened on purpose: the first two cases need a closed result.
    db::ResultSet cerrado;
    db::ResultSet rs = fila(1);
    db::ResultSet textos;
    // GRANDE is one above the 64-bit maximum. It is a well-formed number, so it must get the
    // out-of-range sentence and not the one for text that is no number.
    textos.abrir(db,
                 "SELECT CAST('abc' AS VARCHAR(20)) AS T, "
                 "CAST('9223372036854775808' AS VARCHAR(20)) AS GRANDE FROM RDB$DATABASE");
    // Each entry pairs a call with its full sentence. The lambdas hold the results by reference
    // and run in the loop below, so the error is raised inside its try and not while the table is
    // built.
    const std::vector<std::pair<std::function<void()>, std::string>> casos = {
        {[&] { cerrado.campo("ID"); }, "El resultado est\xE1 cerrado (campo ID)"},
        {[&] {
             cerrado.locate({{"ID", "1"}});
         },
         "El resultado est\xE1 cerrado"},
        {[&] { rs.campo("NO_EXISTE"); }, "No se encontr\xF3 el campo 'NO_EXISTE'"},
        {[&] {
             rs.locate({{"NO_EXISTE", "x"}});
         },
         "No se encontr\xF3 el campo 'NO_EXISTE'"},
        {[&] { rs.campo(999); }, "No existe el campo en la posici\xF3n 999"},
        {[&] { rs.campo("C_FECHA").entero(); },
         "El valor del campo 'C_FECHA' no se puede convertir en un n\xFAmero entero"},
        {[&] { rs.campo("C_HORA").fecha(); },
         "El valor del campo 'C_HORA' no se puede convertir en una fecha"},
        {[&] { textos.campo("T").entero(); }, "No se pudo convertir el texto \"abc\" en n\xFAmero"},
        {[&] { textos.campo("GRANDE").entero(); }, "El valor num\xE9rico est\xE1 fuera de rango"},
    };
    for (const auto& [llamada, esperado] : casos) {
        try {
            llamada();
            ADD_FAILURE() << "no error for: " << esperado;
        } catch (const Error& e) {
            // The expected side is a std::string, so this compares contents and not pointers.
            EXPECT_EQ(e.what(), esperado);
        }
    }
}

TEST_F(Lectura, WalkingAndEmptyResults) {
    db::ResultSet rs;
    // A result that was never opened throws, unlike one that is open and has no rows.
    EXPECT_THROW(rs.campo("ID"), Error);
    rs.abrir(db, "SELECT ID FROM TIPOS ORDER BY ID");
    ASSERT_EQ(rs.cantidad(), 4u);
    // Moving on from the last row sets fin() while the result stays open.
    rs.ultimo();
    EXPECT_EQ(rs.campo("ID").entero(), 4);
    rs.siguiente();
    EXPECT_TRUE(rs.fin());
    EXPECT_EQ(rs.campo("ID").texto(), "");  // past the end: empty, not an error

    // No row has this id. The result is active and already at its end, and its cells read like
    // nulls: empty text and 0. Callers can thus read a missing row without asking first.
    rs.abrir(db, "SELECT ID, C_VARCHAR FROM TIPOS WHERE ID = ?", {db::entero(99)});
    EXPECT_TRUE(rs.activo());
    EXPECT_TRUE(rs.fin());
    EXPECT_EQ(rs.campo("C_VARCHAR").texto(), "");
    EXPECT_EQ(rs.campo("ID").entero(), 0);
    try {
        // Being empty does not hide a wrong column name: the lookup by name still fails, as an
        // error of use.
        rs.campo("NO_EXISTE");
        ADD_FAILURE() << "unknown column accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.tipo(), TipoError::uso);
    }
    // Once closed, even a column that exists throws again.
    rs.cerrar();
    EXPECT_THROW(rs.campo("ID"), Error);
}

TEST_F(Lectura, LocateMatchesExactText) {
    db::ResultSet rs;
    rs.abrir(db, "SELECT * FROM TIPOS ORDER BY ID");
    // Each pair is a column and the text its cell must have, compared with what texto() gives.
    EXPECT_TRUE(rs.locate({{"C_VARCHAR", "O'Brien"}}));
    EXPECT_EQ(rs.campo("ID").entero(), 3);

    // Not found: case and trailing blanks count, and the position stays where it was.
    EXPECT_FALSE(rs.locate({{"C_VARCHAR", "o'brien"}}));
    // C_CHAR is padded to five characters, so ab without its blanks does not match. The next
    // search fails for the same reason, since the stored text is 42 between blanks.
    EXPECT_FALSE(rs.locate({{"C_CHAR", "ab"}}));
    EXPECT_FALSE(rs.locate({{"C_VARCHAR", "42"}}));
    EXPECT_EQ(rs.campo("ID").entero(), 3);

    // The search starts at the first row and not at the current one. From row 3, going forward
    // would reach row 4, which holds the same C_CHAR; the match must be row 1.
    EXPECT_TRUE(rs.locate({{"C_CHAR", "ab   "}}));
    EXPECT_EQ(rs.campo("ID").entero(), 1);
    // With several pairs all must match in the same row. C_CHAR alone stops at row 1, and C_N152
    // moves the match to row 4. The amount is given as 19, since texto() drops the zero decimals.
    EXPECT_TRUE(rs.locate({{"C_CHAR", "ab   "}, {"C_N152", "19"}}));
    EXPECT_EQ(rs.campo("ID").entero(), 4);
    // Case is ignored in the column name, though not in the value searched for.
    EXPECT_TRUE(rs.locate({{"c_varchar", " 42 "}}));
    EXPECT_EQ(rs.campo("ID").entero(), 4);
    EXPECT_THROW(rs.locate({{"NO_EXISTE", "x"}}), Error);
}

TEST_F(Lectura, ColumnsByNameFirstOfTwoAndAfterTheConnectionCloses) {
    db::ResultSet rs;
    // Unquoted aliases are folded to upper case by the database, so both columns end up with the
    // same name. A lookup by name gives the first, and the second can be reached by position
    // alone.
    rs.abrir(db, "SELECT 1 AS DOBLE_NOMBRE, 2 AS doble_nombre, C_VARCHAR FROM TIPOS WHERE ID = 3");
    EXPECT_EQ(rs.campo("Doble_Nombre").entero(), 1);
    EXPECT_EQ(rs.campo(1).entero(), 2);
    // A second result of the same statement reads its own rows by the same names.
    db::ResultSet otra;
    otra.abrir(db,
               "SELECT 1 AS DOBLE_NOMBRE, 2 AS doble_nombre, C_VARCHAR FROM TIPOS WHERE ID = 3");
    // The rows and their columns stay readable once the statement and the connection are gone.
    db.desconectar();
    EXPECT_EQ(rs.campo("C_VARCHAR").texto(), "O'Brien");
    EXPECT_EQ(otra.columnas().size(), 3u);
    // indice() reports an absent column as nullopt where campo() throws. Case is ignored, but a
    // trailing blank makes it another name.
    EXPECT_EQ(otra.indice("c_varchar"), std::optional<std::size_t>(2));
    EXPECT_EQ(otra.indice("C_VARCHAR "), std::nullopt);
}

TEST_F(Lectura, SelectableAndExecutedProcedures) {
    db::ResultSet rs;
    // A selectable procedure is read like a table, with its argument bound as a parameter.
    rs.abrir(db, "SELECT Y FROM DOBLE(?)", {db::entero(21)});
    EXPECT_EQ(rs.campo("Y").entero(), 42);
    // The output values of an executed procedure arrive as a result of one row. The argument is
    // sent as text and still reaches the procedure as a number: 5 doubled is 10.
    rs.abrir(db, "EXECUTE PROCEDURE DOBLE(?)", {db::texto("5")});
    ASSERT_EQ(rs.cantidad(), 1u);
    EXPECT_EQ(rs.campo("Y").entero(), 10);
}

// Queries run in read-only transactions; one that writes is run again in a read-write one, once.
TEST_F(Lectura, QueryThatWrites) {
    db::ResultSet rs;
    for (int vez = 1; vez <= 3; ++vez) {
        // TOTAL must go 1, 2, 3. A refused attempt that left a row behind, or a second run of the
        // same query, would make it jump.
        rs.abrir(db, "SELECT TOTAL FROM ANOTAR");
        EXPECT_EQ(rs.campo("TOTAL").entero(), vez);
    }
    // Another connection sees committed rows only, so finding 3 here proves that each opening
    // committed its write.
    db::Conexion otra;
    conectar(otra, ruta_);
    rs.abrir(otra, "SELECT COUNT(*) AS N FROM BITACORA");
    EXPECT_EQ(rs.campo("N").entero(), 3);

    // After the first refusal the text goes straight to a read-write transaction.
    long antes = db.viajes();
    // viajes() is read before and after, so the difference belongs to this opening alone. A
    // read-only attempt made first would raise it above 5.
    rs.abrir(db, "SELECT TOTAL FROM ANOTAR");
    EXPECT_EQ(db.viajes() - antes, 5);
}

// The invoice procedure of the ERP fixture, read through the layer: its columns in order, with
// their types, and values that must come through exact and untrimmed.
TEST(ImprFactura, ColumnsInOrderAndValues) {
    // Declared before db and so destroyed after it: the connection object goes before the folder
    // that holds its database.
    CarpetaTemporal dir("fe-db-impr");
    crear_bases(dir.ruta());
    db::Conexion db;
    compania_como_sysdba(db, dir.ruta());
    db.conectar();

    // escala counts for scaled columns alone; in the other types its 0 is filler.
    struct Tipo {
        TipoColumna tipo;
        int escala;
    };
    const Tipo tx{TipoColumna::texto, 0}, fj{TipoColumna::texto_fijo, 0},
        en{TipoColumna::entero, 0}, d2{TipoColumna::escalado, -2}, d4{TipoColumna::escalado, -4},
        fe{TipoColumna::fecha, 0}, ho{TipoColumna::hora, 0}, me{TipoColumna::memo, 0};
    // The order matters as much as the names, because the loop below compares position by
    // position. A column added to the procedure must be added here at the same place, with its
    // type and scale.
    const std::vector<std::pair<const char*, Tipo>> esperadas = {
        {"PREF", tx},          {"NUMERO", tx},       {"NEGOCIO", tx},      {"CUFE", tx},
        {"FECHA", fe},         {"MONEDA", tx},       {"TRM", d4},          {"REFERENCIA", tx},
        {"TIPOENTREGA", tx},   {"TERMINOSPAGO", tx}, {"VENCE", fe},        {"ENTREGA", fe},
        {"DIASVENCE", en},     {"CONTCRED", fj},     {"COMANDA", en},      {"NIT", tx},
        {"NOMTERCERO", tx},    {"NOMCLIENTE", tx},   {"VENDEDOR", en},     {"NOMVENDEDOR", tx},
        {"PUNTOVTA", en},      {"NOMPUNTOVTA", tx},  {"CODBODEGA", tx},    {"NOMBODEGA", tx},
        {"CONTADO", tx},       {"FORMAP", tx},       {"AUTORIZACION", tx}, {"DESPACHO", tx},
        {"TRANSPORTADOR", tx}, {"COTIZACION", tx},   {"PEDIDO", tx},       {"REMISION", tx},
        {"PACIENTE", tx},      {"NOMPACIENTE", tx},  {"COMIPORC", d2},     {"COMIMONTO", d2},
        {"SUBTOTAL", d2},      {"INGTERCEROS", d2},  {"INGPROPIOS", d2},   {"DTOPORC", d2},
        {"DTOMONTO", d2},      {"ADICIONAL", d2},    {"IVAMONTO", d2},     {"DEC2799", d2},
        {"RTEFTEPORC", d2},    {"RTEFTEMONTO", d2},  {"RTEIVAPORC", d2},   {"RTEIVAMONTO", d2},
        {"RTEICAPORC", d2},    {"RTEICAMONTO", d2},  {"RTECREE", d2},      {"RTECREEM", d2},
        {"EXTRA", d2},         {"DTOFPORC", d2},     {"DTOFMONTO", d2},    {"FECHADTO", fe},
        {"NROANTICIPO", tx},   {"ANTICIPO", d2},     {"IDEGRESO", en},     {"NROEGRESO", tx},
        {"EGRESO", d2},        {"TOTIMPBA", d2},     {"TOTIMPUP", d2},     {"TOTALFAC", d2},
        {"TOTALPAGAR", d2},    {"TOTALNETO", d2},    {"ABONOS", d2},       {"SALDOF", d2},
        {"OBS", me},           {"NUMITEMS", en},     {"ITEM", en},         {"ARTICULO", tx},
        {"CODBAR", tx},        {"ARTIDES", tx},      {"DESCORTA", tx},     {"CANT", d4},
        {"LOTE", tx},          {"VLOTE", fe},        {"SERIALES", tx},     {"UNIDAD", tx},
        {"CAJAS", d4},         {"FACTOR", d4},       {"LISTAPR", en},      {"REFITEM", tx},
        {"BODITEM", tx},       {"STAND", tx},        {"PRUNIT", d2},       {"PRSINIVA", d4},
        {"DTOITPORC", d2},     {"DTOITMONTO", d2},   {"PRNETO", d2},       {"PRNETOSINIVA", d2},
        {"AHORRO", d2},        {"BASE", d2},         {"PORCBASE", d2},     {"DTOIT1", d2},
        {"DTOIT2", d2},        {"DTOIT3", d2},       {"TARIFA", en},       {"IVAPORC", d2},
        {"IVAITMONTO", d2},    {"CONSUMO", d2},      {"IMPBOLSA", d2},     {"INALC", d2},
        {"ITIMPBA", d2},       {"ITIMPBAU", d2},     {"ITIMPBAC", d2},     {"ITIMPUPP", d2},
        {"ITIMPUPM", d2},      {"SUBTOTIT", d2},     {"TOTAL", d2},        {"PESOTOT", d2},
        {"CODIGOCL", tx},      {"ZONACOD", tx},      {"ZONANOM", tx},      {"SZONACOD", tx},
        {"SZONANOM", tx},      {"DV", tx},           {"DIRECCION", tx},    {"BARRIO", tx},
        {"DIRECENT", tx},      {"BARRIOENT", tx},    {"CIUDAD", tx},       {"TELEFONO", tx},
        {"CONTACTO", tx},      {"FAX", tx},          {"CEL", tx},          {"CODPROY", tx},
        {"CODCENTRO", tx},     {"CODSUBC", tx},      {"NOMPROY", tx},      {"NOMCENTRO", tx},
        {"NOMSUBC", tx},       {"FAMILIA", tx},      {"NOMFAMI", tx},      {"GRUPO", tx},
        {"NOMGRUPO", tx},      {"SUBGRUPO", tx},     {"NOMSUBG", tx},      {"MARCA", tx},
        {"NOMMARCA", tx},      {"SUBMARCA", tx},     {"NOMSUBM", tx},      {"PESO", d4},
        {"ANCHO", d4},         {"ALTO", d4},         {"LARGO", d4},        {"SUMA1", d2},
        {"SUMA2", d2},         {"SUMA3", d2},        {"SUMA4", d2},        {"SUMA5", d2},
        {"SUMA6", d2},         {"SUMA7", d2},        {"SUMA8", d2},        {"IVA1", d2},
        {"IVA2", d2},          {"IVA3", d2},         {"IVA4", d2},         {"IVA5", d2},
        {"IVA6", d2},          {"IVA7", d2},         {"IVA8", d2},         {"SUMAEX", d2},
        {"SUMAGR", d2},        {"TOTCONSUMO", d2},   {"TOTIMPBOLSA", d2},  {"BASEINALC", d2},
        {"TOTINALC", d2},      {"TOTAHORRO", d2},    {"DTOIT1M", d2},      {"DTOIT2M", d2},
        {"DTOIT3M", d2},       {"TOTCAJAS", d2},     {"TOTBASE", d2},      {"VEHICULO", tx},
        {"RECIBIDO", d2},      {"CAMBIO", d2},       {"HORA", ho},         {"FORMAPAGO1", tx},
        {"MONTOPAGO1", d2},    {"FORMAPAGO2", tx},   {"MONTOPAGO2", d2},   {"FORMAPAGO3", tx},
        {"MONTOPAGO3", d2},    {"FORMAPAGO4", tx},   {"MONTOPAGO4", d2},   {"FORMAPAGO5", tx},
        {"MONTOPAGO5", d2},    {"FORMAPAGO6", tx},   {"MONTOPAGO6", d2},   {"PUNTOS", en},
        {"PUNTOSACUM", en},    {"PUNTOSVENC", en},   {"FECPTOS", fe},      {"OBSITEM", me},
        {"SUCUR", tx},         {"ALTERNATIVAS", d4}, {"PRINCIPALES", d4},  {"IVADEC1818", d4},
        {"HUESPEDES", tx},     {"FECINI", fe},       {"FECFIN", fe},
    };

    db::ResultSet rs;
    rs.abrir(db, "SELECT * FROM impr_factura(?, 'N')", {db::entero(1)});
    // Has to stop the test on a mismatch: the loop indexes both lists with the same i and would
    // run past the shorter one.
    ASSERT_EQ(rs.columnas().size(), esperadas.size());
    for (std::size_t i = 0; i < esperadas.size(); ++i) {
        const db::Columna& c = rs.columnas()[i];
        SCOPED_TRACE(esperadas[i].first);
        EXPECT_EQ(c.nombre, esperadas[i].first);
        EXPECT_EQ(c.tipo, esperadas[i].second.tipo);
        if (c.tipo == TipoColumna::escalado) {
            EXPECT_EQ(c.escala, esperadas[i].second.escala);
        }
    }

    // abrir leaves the result on its first row, so the cells below are read without calling
    // primero().
    ASSERT_EQ(rs.cantidad(), 14u);
    EXPECT_EQ(rs.campo("TOTALPAGAR").texto(), "782358.25");
    EXPECT_EQ(rs.campo("TOTALPAGAR").monto().diezmilesimas(), 7823582500);
    // The two blanks at the end are padding of a fixed-length column and must not be trimmed.
    EXPECT_EQ(rs.campo("CONTCRED").texto(), "CREDITO 30 DIAS  ");
    // The memo keeps its carriage return and line feed pairs; they are not reduced to a single
    // line feed.
    EXPECT_NE(rs.campo("OBS").texto().find("\r\n"), std::string::npos);
    // ITEM is an integer column, but locate() still takes the value as text.
    EXPECT_TRUE(rs.locate({{"ITEM", "2"}}));
    EXPECT_NE(rs.campo("ARTIDES").texto().find("Caf\xE9 molido &"), std::string::npos);

    // An invoice number that does not exist gives an open result with no rows, not an error, and
    // its total reads as empty text.
    rs.abrir(db, "SELECT * FROM impr_factura(?, 'N')", {db::entero(9999)});
    EXPECT_EQ(rs.cantidad(), 0u);
    EXPECT_EQ(rs.campo("TOTALPAGAR").texto(), "");
}

}  // namespace
}  // namespace fe::prueba
