/*
 * Checks the in-memory copy of the CONFIGURACION table: lookups by module, category and property,
 * the error shown for a missing key, reloading, and the amounts in words that take their texts
 * from it. Each test writes rows with filas, which goes through isql, then calls
 * conectar_y_cargar, and from there valor answers from the copy. That order matters, because rows
 * written after the load stay unseen until the next one. The recording UI keeps what would have
 * been shown, so an empty list of events proves that a lookup was silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/db/error.h"
#include "services/numero_a_letras.h"
#include "services/servicios.h"
#include "tests/services/reloj_fijo.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

using prueba::CarpetaTemporal;
using prueba::UiGrabadora;
using Eventos = std::vector<std::string>;

// Written with single-byte accents, \xF3 for the o with an accent, to match the messages byte for
// byte. The trailing blank is part of the text: the property name follows it directly.
const char* const kNoEncontrada = "No se encontr\xF3 la configuraci\xF3n ";

// A company database with an empty CONFIGURACION table that each test fills with its rows.
class CacheConfiguracion : public ::testing::Test {
protected:
    // servicios_ is built from ui_ and reloj_, which is why both are declared before it: members
    // are initialised in the order of their declaration, not of this list. The databases are
    // created in the body, before any test adds rows or connects.
    CacheConfiguracion()
        : reloj_({{2024, 1, 1}, {0, 0, 0, 0}}), servicios_(ui_, Ajustes{}, reloj_) {
        prueba::crear_bases(dir_.ruta(), prueba::Datos::vacias);
    }

    // Works on the database file through isql, apart from the connection in servicios_, so it can
    // run before that connection is opened. One call may carry several statements, each ended by
    // its semicolon.
    void filas(const std::string& insert) {
        prueba::ejecutar_isql(prueba::ruta_compania(dir_.ruta()), insert);
    }

    // The three steps depend on each other: the connection is set up for the test folder, then
    // opened, then read by cargar. A test that calls this a second time closes the connection
    // first.
    void conectar_y_cargar() {
        prueba::compania_como_sysdba(servicios_.conexiones.compania, dir_.ruta());
        servicios_.conexiones.compania.conectar();
        servicios_.configuracion.cargar();
    }

    // Declared first and so destroyed last: the folder outlives servicios_ and the connection it
    // may still hold open to a file inside.
    CarpetaTemporal dir_;
    prueba::RelojFijo reloj_;
    UiGrabadora ui_;
    prueba::ServiciosPrueba servicios_;
};

// Two rows differ in the category alone, so a lookup that ignored it would give the wrong one of
// SI and NO. The blanks of ' si ' must come back, so any trimming is left to the caller.
TEST_F(CacheConfiguracion, BuscaLaFilaExactaSinTocarElValor) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACION', 'FACTURAS', 'ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA', 'SI');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACION', 'POS', 'ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA', 'NO');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'CON BLANCOS', ' si ');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'VACIO', '');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'NULO', NULL);");
    conectar_y_cargar();
    EXPECT_EQ(servicios_.configuracion.valor("FACTURACION", "FACTURAS",
                                             "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA"),
              "SI");
    EXPECT_EQ(servicios_.configuracion.valor("FACTURACION", "POS",
                                             "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA"),
              "NO");
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "CON BLANCOS"), " si ");
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "VACIO"), "");
    // A NULL value reads as empty text, just like ''. Both rows exist, so neither raises the error
    // that a missing key does; the check on the events below tells the two situations apart.
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "NULO"), "");
    EXPECT_TRUE(ui_.eventos.empty());
}

// The comparison is exact: another letter case, in the property or in the module, or one trailing
// blank is already another key. Each miss returns empty text and shows one error, so callers go on
// without an exception.
TEST_F(CacheConfiguracion, ClaveAusenteOEnOtraCajaMuestraElError) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'DV NIT DE LA COMPANIA', '7');");
    conectar_y_cargar();
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "Dv Nit De La Compania"), "");
    // Here the property is right and the module is wrong, yet the message names just the property,
    // as the second expected event shows.
    EXPECT_EQ(servicios_.configuracion.valor("general", "GENERAL", "DV NIT DE LA COMPANIA"), "");
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "DV NIT DE LA COMPANIA "), "");
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "NO EXISTE"), "");
    EXPECT_EQ(ui_.eventos,
              (Eventos{std::string("error:") + kNoEncontrada + "Dv Nit De La Compania",
                       std::string("error:") + kNoEncontrada + "DV NIT DE LA COMPANIA",
                       std::string("error:") + kNoEncontrada + "DV NIT DE LA COMPANIA ",
                       std::string("error:") + kNoEncontrada + "NO EXISTE"}));
    // The key as stored is found after four misses on the same copy, so a miss leaves nothing
    // behind that spoils later lookups.
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "DV NIT DE LA COMPANIA"), "7");
}

// With two rows for one key the value of the first inserted, STAND, is kept; a load that overwrote
// earlier entries would give BODEGA.
TEST_F(CacheConfiguracion, ConFilasRepetidasGanaLaPrimera) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACION', 'FACTURAS', 'ORDENAR ITEMS POR CODIGO DE ARTICULO', 'STAND');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACION', 'FACTURAS', 'ORDENAR ITEMS POR CODIGO DE ARTICULO', 'BODEGA');");
    conectar_y_cargar();
    EXPECT_EQ(servicios_.configuracion.valor("FACTURACION", "FACTURAS",
                                             "ORDENAR ITEMS POR CODIGO DE ARTICULO"),
              "STAND");
}

TEST_F(CacheConfiguracion, LasTresPartesDeLaClaveNoSeMezclan) {
    // The same letters split another way between module, category and property are another key.
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACIONPOS', '', 'X', 'uno');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACION', 'POSX', '', 'dos');");
    conectar_y_cargar();
    EXPECT_EQ(servicios_.configuracion.valor("FACTURACIONPOS", "", "X"), "uno");
    EXPECT_EQ(servicios_.configuracion.valor("FACTURACION", "POSX", ""), "dos");
    // FACTURACION + POS + X gives the same letters as both stored keys when joined without a
    // separator, so a copy indexed by plain concatenation would find a row here.
    EXPECT_EQ(servicios_.configuracion.valor("FACTURACION", "POS", "X"), "");
    EXPECT_EQ(servicios_.configuracion.valor("FACTURACIONPOSX", "", ""), "");
    // The second miss asked for an empty property, so its message ends right after the blank of
    // kNoEncontrada.
    EXPECT_EQ(ui_.errores, (Eventos{std::string(kNoEncontrada) + "X", kNoEncontrada}));
}

// Asking before cargar is a programming error, not a missing key: it throws db::Error of type uso
// and shows the user nothing.
TEST_F(CacheConfiguracion, AntesDeCargarLanzaError) {
    try {
        servicios_.configuracion.valor("GENERAL", "GENERAL", "DV NIT DE LA COMPANIA");
        FAIL() << "a lookup before the first load must throw";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.tipo(), db::TipoError::uso);
    }
    EXPECT_TRUE(ui_.eventos.empty());
}

TEST_F(CacheConfiguracion, RecargarReemplazaLaCopia) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'UNO', 'viejo');");
    conectar_y_cargar();
    // Closed so that conectar_y_cargar can open it again below. The lookup of the old value also
    // runs while disconnected, which shows that valor needs no connection once loaded.
    servicios_.conexiones.compania.desconectar();
    filas(
        "UPDATE CONFIGURACION SET CONF_VALOR = 'nuevo' WHERE CONF_PROPIEDAD = 'UNO';"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'DOS', '2');");
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "UNO"),
              "viejo");  // the cache, not the table
    conectar_y_cargar();
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "UNO"), "nuevo");
    // The row added between the loads is found as well, so the second load takes in new keys and
    // not just new values of known ones.
    EXPECT_EQ(servicios_.configuracion.valor("GENERAL", "GENERAL", "DOS"), "2");
    EXPECT_TRUE(ui_.eventos.empty());
}

TEST_F(CacheConfiguracion, MontoEnLetrasConLosTextosDeLaEmpresa) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'NOMBRE DE LA MONEDA A USAR EN LOS MONTOS EN LETRAS', "
        "'PESOS');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'FRACCION DE MONEDA EN MONTOS EN LETRAS', 'CENTAVOS');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'FINAL DE LA CADENA DE MONTOS EN LETRAS', 'M/CTE');");
    conectar_y_cargar();
    // The amount counts ten-thousandths: 21000015000 / 10000 = 2100001.5, hence two million one
    // hundred thousand and one, and 50 cents.
    EXPECT_EQ(numero_a_letras(servicios_.configuracion, Monto::desde_diezmilesimas(21000015000)),
              "DOS MILLONES CIEN MIL UN PESOS 50 CENTAVOS M/CTE");
    EXPECT_TRUE(ui_.eventos.empty());
}

TEST_F(CacheConfiguracion, MontoEnLetrasLeeMonedaFinalYFraccionEnEseOrden) {
    conectar_y_cargar();
    EXPECT_EQ(numero_a_letras(servicios_.configuracion, Monto()), "");
    EXPECT_EQ(numero_a_letras(servicios_.configuracion, Monto::desde_entero(-3)), "");
    EXPECT_TRUE(ui_.eventos.empty());  // no configuration read for 0 and negatives
    // With no rows the three texts are empty, but the blanks that join the four parts remain: DOS
    // and three blanks.
    EXPECT_EQ(numero_a_letras(servicios_.configuracion, Monto::desde_entero(2)), "DOS   ");
    // The order of the errors is the order of the reads: currency, ending, fraction, although the
    // fraction comes before the ending in the written text. The fraction is read even though 2 has
    // no cents.
    EXPECT_EQ(
        ui_.errores,
        (Eventos{std::string(kNoEncontrada) + "NOMBRE DE LA MONEDA A USAR EN LOS MONTOS EN LETRAS",
                 std::string(kNoEncontrada) + "FINAL DE LA CADENA DE MONTOS EN LETRAS",
                 std::string(kNoEncontrada) + "FRACCION DE MONEDA EN MONTOS EN LETRAS"}));
}

}  // namespace
}  // namespace fe
