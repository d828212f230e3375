// The print layout as the fixture holds it, and the texts it gives for an invoice.
#include <gtest/gtest.h>

#include "report/contenido.h"
#include "report/formato.h"
#include "services/db/resultset.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"

namespace fe::report {
namespace {

// Reads a print layout from a test database and checks what comes back, then checks the texts made
// by joining that layout with an invoice's print rows. leer_formato gives the fields and lines,
// and leer_contenido or texto_campo turns them and the rows into strings. GoogleTest builds a new
// fixture for each test, so the rows one test changes or inserts do not reach the next.
class Contenido : public ::testing::Test {
protected:
    // The database files have to exist before base_ can work on them. dir_ is declared ahead of
    // base_, so the connection is destroyed before the folder object that holds its files.
    Contenido() {
        prueba::crear_bases(dir_.ruta());
        prueba::compania_como_sysdba(base_, dir_.ruta());
    }

    // The invoice id and currency are bound as parameters. The result comes back open on its first
    // row, so callers can read it at once.
    db::ResultSet impr_factura(int id, const char* moneda) {
        db::ResultSet r;
        r.abrir(base_, "SELECT * FROM impr_factura(?, ?)", {db::entero(id), db::texto(moneda)});
        return r;
    }

    prueba::CarpetaTemporal dir_{"fe-report"};
    db::Conexion base_;
};

TEST_F(Contenido, TheLayoutComesWithItsFieldsInPrintOrderAndItsLines) {
    // Print order against the ids: DAFO_LIQUIDA decides.
    base_.ejecutar(
        "UPDATE FORMATO_DATOS SET DAFO_LIQUIDA = 5 WHERE PREF_PRE = 'HKP' AND "
        "DAFO_ID = 16");
    const std::optional<Formato> f = leer_formato(base_, "HKP");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->prefijo, "HKP");
    EXPECT_DOUBLE_EQ(f->ancho, 216);
    EXPECT_DOUBLE_EQ(f->alto, 279);
    EXPECT_DOUBLE_EQ(f->detalle_y, 98);
    EXPECT_DOUBLE_EQ(f->alto_linea, 5);
    EXPECT_EQ(f->max_lineas, 20);
    EXPECT_EQ(f->fuente, "Helvetica");
    EXPECT_DOUBLE_EQ(f->tamano, 9);
    ASSERT_EQ(f->campos.size(), 16u);
    EXPECT_EQ(f->campos[0].campo, "TOTALPAGAR");
    EXPECT_EQ(f->campos[0].seccion, 'P');
    EXPECT_TRUE(f->campos[0].negrita);
    EXPECT_EQ(f->campos[1].campo, "");  // the fixed title
    EXPECT_EQ(f->campos[1].titulo, "FACTURA ELECTR\xD3NICA DE VENTA");
    EXPECT_DOUBLE_EQ(f->campos[1].tamano, 12);
    EXPECT_EQ(f->campos[1].alinea, 'D');
    // Moving the total to the front pushes the fields before it down by one: the quantity is at
    // index 10 here, and at 9 in the invoice test, which leaves the order alone.
    const CampoFormato& cantidad = f->campos[10];
    EXPECT_EQ(cantidad.campo, "CANT");
    EXPECT_EQ(cantidad.seccion, 'D');
    EXPECT_DOUBLE_EQ(cantidad.x, 118);
    EXPECT_DOUBLE_EQ(cantidad.ancho, 20);
    EXPECT_EQ(cantidad.patron, "#,##0.00");
    EXPECT_DOUBLE_EQ(cantidad.tamano, 0);  // the layout's size
    ASSERT_EQ(f->lineas.size(), 3u);
    EXPECT_EQ(f->lineas[0].tipo, 'R');
    EXPECT_DOUBLE_EQ(f->lineas[0].grosor, 0.3);
    EXPECT_DOUBLE_EQ(f->lineas[1].y1, 97);

    // HK is only the beginning of the stored HKP, so a partial match would fail here. An unknown
    // prefix gives no layout rather than an exception.
    EXPECT_EQ(leer_formato(base_, "HK"), std::nullopt);
    EXPECT_EQ(leer_formato(base_, "hkp"), std::nullopt) << "the prefix is compared exactly";
}

TEST_F(Contenido, NullColumnsTakeTheSchemasDefaults) {
    // A NULL written explicitly is stored as NULL even where a column has a default, so the values
    // expected below must come from the reader.
    base_.ejecutar(
        "INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_ANCHO, FORM_ALTO, FORM_MARGENSUP, "
        "FORM_MARGENIZQ, FORM_DETALLEY, FORM_ALTOLINEA, FORM_MAXLINEAS, FORM_FUENTE, FORM_TAMANO) "
        "VALUES (31, 'NUL', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    base_.ejecutar(
        "INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_ID, DAFO_SECCION, "
        "DAFO_X, DAFO_ANCHO, DAFO_ALINEA) VALUES (31, 'NUL', 1, 'D', NULL, NULL, NULL)");
    const std::optional<Formato> f = leer_formato(base_, "NUL");
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->ancho, 216);
    // The HKP layout has 98 here and 20 as its row limit, so 90 and 30 cannot have come from it.
    EXPECT_DOUBLE_EQ(f->detalle_y, 90);
    EXPECT_EQ(f->max_lineas, 30);
    EXPECT_EQ(f->fuente, "Helvetica");
    ASSERT_EQ(f->campos.size(), 1u);
    EXPECT_DOUBLE_EQ(f->campos[0].ancho, 40);
    EXPECT_EQ(f->campos[0].alinea, 'I');
    EXPECT_TRUE(f->lineas.empty());
}

TEST_F(Contenido, TitlesValuesPatternsAndDatesOfAnInvoice) {
    const std::optional<Formato> f = leer_formato(base_, "HKP");
    ASSERT_TRUE(f);
    db::ResultSet filas = impr_factura(30, "N");
    FormatoRegional regional;
    regional.fecha_corta = "dd/MM/yyyy";
    const ContenidoFactura c = leer_contenido(*f, filas, regional);

    // The expected date is read from the invoice itself, so the test holds whatever date the
    // fixture gives it.
    db::ResultSet fecha;
    fecha.abrir(base_,
                "SELECT EXTRACT(DAY FROM FACT_FECHA), EXTRACT(MONTH FROM FACT_FECHA), "
                "EXTRACT(YEAR FROM FACT_FECHA) FROM FACTURAS WHERE FACT_ID = 30");
    char esperada[16];
    std::snprintf(esperada, sizeof esperada, "%02lld/%02lld/%04lld", fecha.campo(0).entero(),
                  fecha.campo(1).entero(), fecha.campo(2).entero());

    // There is one entry per layout field, at the same index as in campos, including the
    // line-table fields, whose entry stays empty.
    ASSERT_EQ(c.fijos.size(), 16u);
    EXPECT_EQ(c.fijos[0], "FACTURA ELECTR\xD3NICA DE VENTA");
    EXPECT_EQ(c.fijos[2], "N\xFAmero: 501");
    EXPECT_EQ(c.fijos[3], std::string("Fecha: ") + esperada);
    // The literal is split because the letter a is also a hex digit and would otherwise be taken
    // into the \xED escape.
    EXPECT_EQ(c.fijos[4],
              "Cliente: Ferreter\xED"
              "a La Espa\xF1ola S.A.S.");
    EXPECT_EQ(c.fijos[7], "");  // a line-table field has no fixed text
    // The rows below add up to this: 2 x 5,000 plus 9,000 is 19,000.
    EXPECT_EQ(c.fijos[12], "Subtotal: 19,000.00");
    EXPECT_EQ(c.fijos[15], "Total a pagar: 20,900.00");

    ASSERT_EQ(c.filas.size(), 2u);
    EXPECT_EQ(c.filas[0][7], "TAL-001");
    EXPECT_EQ(c.filas[0][9], "2.00");
    EXPECT_EQ(c.filas[0][10], "5,000.00");
    EXPECT_EQ(c.filas[1][7], "LEC-1L");
    EXPECT_EQ(c.filas[1][11], "9,000.00");
    EXPECT_EQ(c.filas[1][0], "");  // only line-table fields per row
    EXPECT_EQ(filas.posicion(), 0u) << "the print rows are left on their first row";
}

TEST_F(Contenido, AColumnThePrintRowsLackGivesAnEmptyValue) {
    CampoFormato campo;
    campo.campo = "NO_EXISTE";
    campo.titulo = "Dato";
    db::ResultSet filas = impr_factura(30, "N");
    EXPECT_EQ(texto_campo(campo, filas, FormatoRegional{}), "Dato: ");
    // Without a title the value stands alone, with no colon before it.
    campo.titulo = "";
    campo.campo = "NIT";
    EXPECT_EQ(texto_campo(campo, filas, FormatoRegional{}), "900123456");
    campo.campo = "TRM";  // a number without a pattern: its plain text
    EXPECT_EQ(texto_campo(campo, filas, FormatoRegional{}), "1");
}

}  // namespace
}  // namespace fe::report
