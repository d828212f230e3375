#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/db/error.h"
#include "services/dm.h"
#include "tests/services/reloj_fijo.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

using prueba::CarpetaTemporal;
using prueba::UiGrabadora;
using Eventos = std::vector<std::string>;

const char* const kNoEncontrada = "No se encontr\xF3 la configuraci\xF3n ";

// A company database with an empty CONFIGURACION table that each test fills with its rows.
class Configuracion : public ::testing::Test {
protected:
    Configuracion() : reloj_({{2024, 1, 1}, {0, 0, 0, 0}}), fdm_(ui_, Ajustes{}, reloj_) {
        prueba::crear_bases(dir_.ruta(), prueba::Datos::vacias);
    }

    void filas(const std::string& insert) {
        prueba::ejecutar_isql(prueba::ruta_compania(dir_.ruta()), insert);
    }

    void conectar_y_cargar() {
        fdm_.Norvia.parametro("Database", prueba::ruta_compania(dir_.ruta()).string());
        fdm_.Norvia.parametro("User_Name", "SYSDBA");
        fdm_.Norvia.conectar();
        fdm_.cargue_configuracion();
    }

    CarpetaTemporal dir_;
    prueba::RelojFijo reloj_;
    UiGrabadora ui_;
    Tfdm fdm_;
};

TEST_F(Configuracion, BuscaLaFilaExactaSinTocarElValor) {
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
    EXPECT_EQ(fdm_.configuracion("FACTURACION", "FACTURAS",
                                 "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA"),
              "SI");
    EXPECT_EQ(
        fdm_.configuracion("FACTURACION", "POS", "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA"),
        "NO");
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "CON BLANCOS"), " si ");
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "VACIO"), "");
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "NULO"), "");
    EXPECT_TRUE(ui_.eventos.empty());
}

TEST_F(Configuracion, ClaveAusenteOEnOtraCajaMuestraElError) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'DV NIT DE LA COMPANIA', '7');");
    conectar_y_cargar();
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "Dv Nit De La Compania"), "");
    EXPECT_EQ(fdm_.configuracion("general", "GENERAL", "DV NIT DE LA COMPANIA"), "");
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "DV NIT DE LA COMPANIA "), "");
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "NO EXISTE"), "");
    EXPECT_EQ(ui_.eventos,
              (Eventos{std::string("error:") + kNoEncontrada + "Dv Nit De La Compania",
                       std::string("error:") + kNoEncontrada + "DV NIT DE LA COMPANIA",
                       std::string("error:") + kNoEncontrada + "DV NIT DE LA COMPANIA ",
                       std::string("error:") + kNoEncontrada + "NO EXISTE"}));
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "DV NIT DE LA COMPANIA"), "7");
}

TEST_F(Configuracion, ConFilasRepetidasGanaLaPrimera) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACION', 'FACTURAS', 'ORDENAR ITEMS POR CODIGO DE ARTICULO', 'STAND');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACION', 'FACTURAS', 'ORDENAR ITEMS POR CODIGO DE ARTICULO', 'BODEGA');");
    conectar_y_cargar();
    EXPECT_EQ(fdm_.configuracion("FACTURACION", "FACTURAS", "ORDENAR ITEMS POR CODIGO DE ARTICULO"),
              "STAND");
}

TEST_F(Configuracion, LasTresPartesDeLaClaveNoSeMezclan) {
    // The same letters split another way between module, category and property are another key.
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACIONPOS', '', 'X', 'uno');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('FACTURACION', 'POSX', '', 'dos');");
    conectar_y_cargar();
    EXPECT_EQ(fdm_.configuracion("FACTURACIONPOS", "", "X"), "uno");
    EXPECT_EQ(fdm_.configuracion("FACTURACION", "POSX", ""), "dos");
    EXPECT_EQ(fdm_.configuracion("FACTURACION", "POS", "X"), "");
    EXPECT_EQ(fdm_.configuracion("FACTURACIONPOSX", "", ""), "");
    EXPECT_EQ(ui_.errores, (Eventos{std::string(kNoEncontrada) + "X", kNoEncontrada}));
}

TEST_F(Configuracion, AntesDeCargarLanzaError) {
    try {
        fdm_.configuracion("GENERAL", "GENERAL", "DV NIT DE LA COMPANIA");
        FAIL() << "a lookup before the first load must throw";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.tipo(), db::TipoError::uso);
    }
    EXPECT_TRUE(ui_.eventos.empty());
}

TEST_F(Configuracion, RecargarReemplazaLaCopia) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'UNO', 'viejo');");
    conectar_y_cargar();
    fdm_.Norvia.desconectar();
    filas(
        "UPDATE CONFIGURACION SET CONF_VALOR = 'nuevo' WHERE CONF_PROPIEDAD = 'UNO';"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'DOS', '2');");
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "UNO"),
              "viejo");  // the cache, not the table
    conectar_y_cargar();
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "UNO"), "nuevo");
    EXPECT_EQ(fdm_.configuracion("GENERAL", "GENERAL", "DOS"), "2");
    EXPECT_TRUE(ui_.eventos.empty());
}

TEST_F(Configuracion, MontoEnLetrasConLosTextosDeLaEmpresa) {
    filas(
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'NOMBRE DE LA MONEDA A USAR EN LOS MONTOS EN LETRAS', "
        "'PESOS');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'FRACCION DE MONEDA EN MONTOS EN LETRAS', 'CENTAVOS');"
        "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) "
        "VALUES ('GENERAL', 'GENERAL', 'FINAL DE LA CADENA DE MONTOS EN LETRAS', 'M/CTE');");
    conectar_y_cargar();
    EXPECT_EQ(fdm_.numero_a_letras(Monto::desde_diezmilesimas(21000015000)),
              "DOS MILLONES CIEN MIL UN PESOS 50 CENTAVOS M/CTE");
    EXPECT_TRUE(ui_.eventos.empty());
}

TEST_F(Configuracion, MontoEnLetrasLeeMonedaFinalYFraccionEnEseOrden) {
    conectar_y_cargar();
    EXPECT_EQ(fdm_.numero_a_letras(Monto()), "");
    EXPECT_EQ(fdm_.numero_a_letras(Monto::desde_entero(-3)), "");
    EXPECT_TRUE(ui_.eventos.empty());  // no configuration read for 0 and negatives
    EXPECT_EQ(fdm_.numero_a_letras(Monto::desde_entero(2)), "DOS   ");
    EXPECT_EQ(
        ui_.errores,
        (Eventos{std::string(kNoEncontrada) + "NOMBRE DE LA MONEDA A USAR EN LOS MONTOS EN LETRAS",
                 std::string(kNoEncontrada) + "FINAL DE LA CADENA DE MONTOS EN LETRAS",
                 std::string(kNoEncontrada) + "FRACCION DE MONEDA EN MONTOS EN LETRAS"}));
}

}  // namespace
}  // namespace fe
