// Rules of the FACTURA1 document that the two whole invoices do not cover, each on its own copy
// of the fixture with the rows the case needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/factura1/documento_prueba.h"

namespace fe::factura1::prueba {
namespace {

// The lines of the file that contain marca, in order.
std::vector<std::string> lineas_con(const std::filesystem::path& archivo,
                                    const std::string& marca) {
    // The match is on any part of the line, so the indentation can be included in marca to tell
    // apart elements of the same name. No match gives an empty list, which the tests use to show
    // that an element is not written.
    std::vector<std::string> r;
    for (const std::string& l : lineas_de(fe::prueba::leer_archivo(archivo))) {
        if (l.find(marca) != std::string::npos) {
            r.push_back(l);
        }
    }
    return r;
}

// The lines from the first one equal to desde to the first one equal to hasta, both included.
std::vector<std::string> seccion(const std::filesystem::path& archivo, const std::string& desde,
                                 const std::string& hasta) {
    // Unlike lineas_con, whole lines are compared, tabs included. When desde is never found the
    // result is empty; when hasta is never found it runs to the end of the file. Either way the
    // comparison with the expected block fails instead of passing on a part of it.
    std::vector<std::string> r;
    bool dentro = false;
    for (const std::string& l : lineas_de(fe::prueba::leer_archivo(archivo))) {
        // Once set, dentro stays set. Because hasta is looked at only while it is set, closing
        // tags of earlier blocks, such as the "</Det>" of a previous line, do not end the section.
        dentro = dentro || l == desde;
        if (dentro) {
            r.push_back(l);
            if (l == hasta) {
                break;
            }
        }
    }
    return r;
}

std::vector<std::string> win(const std::vector<std::string>& utf8) {
    // The expected texts are written in UTF-8 here but the document holds Windows-1252, so they
    // are converted before comparing: the "á" of "Bogotá" is two bytes in this source and one in
    // the file.
    std::vector<std::string> r;
    for (const std::string& s : utf8) {
        r.push_back(utf8_a_win1252(s));
    }
    return r;
}

// --- Values the document cannot divide by
// ---------------------------------------------------------

struct CasoRechazo {
    const char* nombre;
    // SQL run before the invoice is built. It may hold several statements, each ended by its
    // semicolon, as the case of the charge over a zero subtotal does.
    const char* filas;
    // The key the invoice is built by, while numero is the number the refusal must carry: FACT_ID
    // 1 is invoice 101.
    const char* fact_id;
    const char* numero;
    // Each part is searched for separately in the message, so the case fixes which facts are named
    // but not their order or the words between them.
    std::vector<std::string> en_la_causa;  // UTF-8
};

// Names the case in the test list.
void PrintTo(const CasoRechazo& c, std::ostream* os) {
    *os << c.nombre;
}

class Rechazo : public DocumentoPrueba, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(Rechazo, UnDivisorCeroRechazaLaFacturaYNombraElValor) {
    const CasoRechazo& c = GetParam();
    sql(c.filas);
    // FAIL() returns from the test, so the check after the handler is reached only when construir
    // threw DocumentoNoEnviable. An exception of another type leaves the test body and is reported
    // as a failure too.
    try {
        construir(c.fact_id);
        FAIL() << "the invoice was built";
    } catch (const DocumentoNoEnviable& e) {
        EXPECT_EQ(e.pref, "FE");
        EXPECT_EQ(e.numero, c.numero);
        for (const std::string& parte : c.en_la_causa) {
            // The message is in Windows-1252, so a part such as "línea 8" would not be found in
            // its UTF-8 form.
            EXPECT_NE(std::string(e.what()).find(utf8_a_win1252(parte)), std::string::npos)
                << e.what();
        }
    }
    // The run goes on: the next invoice is built with the same connection and scratch query.
    const DocumentoFactura1 siguiente = construir("4");
    EXPECT_EQ(siguiente.num, "104");
}

// A line with the article's quantity of opposite sign, so that the article's quantities add up
// to zero while every line keeps its own quantity.
#define LINEA_OPUESTA(articulo, cant, consumo, impba)                                           \
    "INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_CANT, FADE_PRUNIT, "      \
    "FADE_TIVA, FADE_IVAPORC, FADE_IVAMONTO, FADE_CONSUMO, FADE_IMPBA, FADE_TOTAL) VALUES (1, " \
    "15, '" articulo "', " cant ", 0, 1, 19, 0, " consumo ", " impba ", " consumo " + " impba ");"

// The first two cases set one line's quantity to zero and expect that line's number in the cause.
// The next three add item 15 to invoice 1: AGU-750 with -2 cancels the 2 already there, so no line
// is zero but the sum is, and the cause names the article or the bags as a whole. In LINEA_OPUESTA
// the adjacent literals join into SQL, so "9000" and "0" give FADE_TOTAL the expression 9000 + 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, Rechazo,
    ::testing::Values(
        CasoRechazo{
            "ConsumoDeLineaSinCantidad",
            "UPDATE FACTURAS_DETALLE SET FADE_CANT = 0 WHERE FACT_ID = 1 AND FADE_ITEM = 8;",
            "1",
            "101",
            {"cantidad", "línea 8", "AGU-750", "consumo"}},
        CasoRechazo{
            "BolsaDeLineaSinCantidad",
            "UPDATE FACTURAS_DETALLE SET FADE_CANT = 0 WHERE FACT_ID = 1 AND FADE_ITEM = 10;",
            "1",
            "101",
            {"cantidad", "línea 10", "BOLSA", "bolsas"}},
        CasoRechazo{"ConsumoDeUnArticuloQueSumaCero",
                    LINEA_OPUESTA("AGU-750", "-2", "9000", "0"),
                    "1",
                    "101",
                    {"cantidad", "artículo AGU-750", "consumo"}},
        CasoRechazo{"BebidasDeUnArticuloQueSumaCero",
                    LINEA_OPUESTA("GAS-15", "-6", "0", "3150"),
                    "1",
                    "101",
                    {"cantidad", "artículo GAS-15", "bebidas"}},
        CasoRechazo{"BolsasQueSumanCero",
                    LINEA_OPUESTA("BOLSA", "-2", "132", "0"),
                    "1",
                    "101",
                    {"cantidad de bolsas", "cero"}},
        CasoRechazo{"CargoSobreSubtotalCero",
                    "UPDATE FACTURAS_DETALLE SET FADE_TOTAL = 0 WHERE FACT_ID = 5;"
                    "UPDATE FACTURAS SET FACT_EXTRA = 500 WHERE FACT_ID = 5;",
                    "5",
                    "105",
                    {"SUBTOTAL", "cero"}}));

// --- Order of the lines --------------------------------------------------------------------------

struct CasoOrden {
    const char* nombre;
    // The value stored in CONF_VALOR. It is pasted between single quotes in the statement, so it
    // must not contain one.
    const char* valor;
    // The article codes in the order in which the document must list them.
    std::vector<std::string> articulos;
};

void PrintTo(const CasoOrden& c, std::ostream* os) {
    *os << c.nombre;
}

class Orden : public DocumentoPrueba, public ::testing::WithParamInterface<CasoOrden> {};

// STAND puts JAB-MUE, which has no stand, first and CAM-POL, at D-01, last. With BODEGA the four
// lines tie on warehouse 02 and are expected by article code. "Stand" gives the same order as
// "NO", which shows that the value is matched with its exact capitals.
TEST_P(Orden, LaConfiguracionEligeElOrdenDeLasLineas) {
    const CasoOrden& c = GetParam();
    sql(std::string("UPDATE CONFIGURACION SET CONF_VALOR = '") + c.valor +
        "' WHERE CONF_PROPIEDAD = 'ORDENAR ITEMS POR CODIGO DE ARTICULO';");
    const DocumentoFactura1 d = construir("2");
    std::vector<std::string> esperadas;
    for (const std::string& a : c.articulos) {
        // The leading tabs and the space belong to the expected text, since lineas_con returns the
        // lines whole; a change of indentation in the document fails this test.
        esperadas.push_back("\t\t\t <identificacionproductos>" + a + "</identificacionproductos>");
    }
    EXPECT_EQ(lineas_con(d.archivo, "<identificacionproductos>"), esperadas);
    // The counter follows the written order, whatever the item numbers.
    EXPECT_EQ(lineas_con(d.archivo, "<idConcepto>"),
              (std::vector<std::string>{
                  "\t \t\t <idConcepto>1</idConcepto>", "\t \t\t <idConcepto>2</idConcepto>",
                  "\t \t\t <idConcepto>3</idConcepto>", "\t \t\t <idConcepto>4</idConcepto>"}));
}

// Invoice FE 102: CAM-POL (stand D-01), CAF-500, JAB-MUE (no stand), LEC-1L, all
// from warehouse 02.
INSTANTIATE_TEST_SUITE_P(
    Casos, Orden,
    ::testing::Values(CasoOrden{"OtroValor", "NO", {"CAM-POL", "CAF-500", "JAB-MUE", "LEC-1L"}},
                      CasoOrden{"Stand", "STAND", {"JAB-MUE", "LEC-1L", "CAF-500", "CAM-POL"}},
                      CasoOrden{"Bodega", "BODEGA", {"CAF-500", "CAM-POL", "JAB-MUE", "LEC-1L"}},
                      CasoOrden{"OtraCaja", "Stand", {"CAM-POL", "CAF-500", "JAB-MUE", "LEC-1L"}}));

// --- Receiver's NIT and check digit --------------------------------------------------------------

struct CasoNit {
    const char* nombre;
    const char* filas;
    // The expected NIT line followed by the digit line, when there is one.
    std::vector<std::string> lineas;
};

void PrintTo(const CasoNit& c, std::ostream* os) {
    *os << c.nombre;
}

class NitReceptor : public DocumentoPrueba, public ::testing::WithParamInterface<CasoNit> {};

// Invoice 104 carries 900765432-1 with digit 0. An accounting NIT of 900765432 with digit 6
// replaces both, even when TERC_DV is blank. When the accounting values are blank or equal, the
// invoice's own pair stays. With no digit on either side the digit element is left out, not
// written empty.
TEST_P(NitReceptor, ElNitContableYSuDigitoReemplazanLosDeLaFacturaSiDifieren) {
    const CasoNit& c = GetParam();
    sql(c.filas);
    const DocumentoFactura1 d = construir("4");
    std::vector<std::string> nit = lineas_con(d.archivo, "<nitreceptor>");
    const std::vector<std::string> dv = lineas_con(d.archivo, "<digitoverificacion>");
    // The two lists are joined so that one comparison covers both elements. A missing digit line
    // just shortens the result, which is how SinDigito can expect a single entry.
    nit.insert(nit.end(), dv.begin(), dv.end());
    EXPECT_EQ(nit, c.lineas);
}

// Invoice FE 104: customer 900765432-1 (check digit 0), accounting NIT 900765432 (digit 6).
INSTANTIATE_TEST_SUITE_P(
    Casos, NitReceptor,
    ::testing::Values(
        CasoNit{"Distintos",
                "",
                {"\t<nitreceptor>900765432</nitreceptor>",
                 "\t<digitoverificacion>6</digitoverificacion>"}},
        CasoNit{"Iguales",
                "UPDATE TERCEROS SET TERC_NITCONTA = '900765432-1', TERC_DVDIAN = '0' "
                "WHERE TERC_NIT = '900765432-1';",
                {"\t<nitreceptor>900765432-1</nitreceptor>",
                 "\t<digitoverificacion>0</digitoverificacion>"}},
        CasoNit{"Vacios",
                "UPDATE TERCEROS SET TERC_NITCONTA = '', TERC_DVDIAN = NULL "
                "WHERE TERC_NIT = '900765432-1';",
                {"\t<nitreceptor>900765432-1</nitreceptor>",
                 "\t<digitoverificacion>0</digitoverificacion>"}},
        CasoNit{"SinDigito",
                "UPDATE TERCEROS SET TERC_NITCONTA = NULL, TERC_DVDIAN = '', TERC_DV = NULL "
                "WHERE TERC_NIT = '900765432-1';",
                {"\t<nitreceptor>900765432-1</nitreceptor>"}},
        CasoNit{"SoloElDigitoContable",
                "UPDATE TERCEROS SET TERC_DV = '' WHERE TERC_NIT = '900765432-1';",
                {"\t<nitreceptor>900765432</nitreceptor>",
                 "\t<digitoverificacion>6</digitoverificacion>"}}));

// --- Branch address and telephones
// ----------------------------------------------------------------

struct CasoSucursal {
    const char* nombre;
    const char* filas;
    const char* direccion;  // UTF-8
    const char* telefonos;
};

void PrintTo(const CasoSucursal& c, std::ostream* os) {
    *os << c.nombre;
}

class Sucursal : public DocumentoPrueba, public ::testing::WithParamInterface<CasoSucursal> {};

// Address and telephones fall back independently. With SUCU_DIRECCION null, extra5 takes "Calle 80
// # 45-12, Bogotá D.C." while extra6 keeps the branch's "604 1"; SinTelefonos expects the reverse,
// the branch's address with the general telephones. A null SUCU_ID, one without a row (7) and 0
// give both general values, and 0 does so even when a branch row 0 exists.
TEST_P(Sucursal, LaSucursalDelPrefijoDaDireccionYTelefonos) {
    const CasoSucursal& c = GetParam();
    sql(c.filas);
    const DocumentoFactura1 d = construir("5");
    EXPECT_EQ(lineas_con(d.archivo, "<extra5>"),
              win({std::string("\t<extra5>") + c.direccion + "</extra5>"}));
    EXPECT_EQ(lineas_con(d.archivo, "<extra6>"),
              win({std::string("\t<extra6>") + c.telefonos + "</extra6>"}));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Sucursal,
    ::testing::Values(
        CasoSucursal{"ConDireccionYTelefonos",
                     "UPDATE PREFIJOS SET SUCU_ID = 1 WHERE PREF_PRE = 'FE';",
                     "Calle 80 # 45-12, Bogotá", "601 555 0101"},
        CasoSucursal{"SinTelefonos", "", "Carrera 43A # 1-50, El Poblado",
                     "601 555 0101 - 300 555 0101"},
        CasoSucursal{"SinDireccion",
                     "UPDATE SUCURSALES SET SUCU_DIRECCION = NULL, SUCU_TELEFONOS = '604 1' "
                     "WHERE SUCU_ID = 2;",
                     "Calle 80 # 45-12, Bogotá D.C.", "604 1"},
        CasoSucursal{"CeroAunqueExistaLaFila",
                     "UPDATE PREFIJOS SET SUCU_ID = 0 WHERE PREF_PRE = 'FE';"
                     "INSERT INTO SUCURSALES VALUES (0, 'Cero', 'Dir cero', 'Tel cero');",
                     "Calle 80 # 45-12, Bogotá D.C.", "601 555 0101 - 300 555 0101"},
        CasoSucursal{"Nula", "UPDATE PREFIJOS SET SUCU_ID = NULL WHERE PREF_PRE = 'FE';",
                     "Calle 80 # 45-12, Bogotá D.C.", "601 555 0101 - 300 555 0101"},
        CasoSucursal{"SinFila", "UPDATE PREFIJOS SET SUCU_ID = 7 WHERE PREF_PRE = 'FE';",
                     "Calle 80 # 45-12, Bogotá D.C.", "601 555 0101 - 300 555 0101"}));

// --- Free text -----------------------------------------------------------------------------------

struct CasoTexto {
    const char* nombre;
    const char* filas;
    // The textolibre lines followed by the extra2 lines; an empty list means that neither element
    // may appear.
    std::vector<std::string> lineas;  // UTF-8
};

void PrintTo(const CasoTexto& c, std::ostream* os) {
    *os << c.nombre;
}

class TextoLibre : public DocumentoPrueba, public ::testing::WithParamInterface<CasoTexto> {};

// FACT_OBS and the text of observation 1 are joined with " - ", as in "Nota - Pie". The separator
// is written only between two texts: with the observations blank, the note stands alone.
// Observation 2 goes to extra2, so deleting its row removes that element.
TEST_P(TextoLibre, ObsYLaObservacionFormanElTextoLibre) {
    const CasoTexto& c = GetParam();
    sql(c.filas);
    const DocumentoFactura1 d = construir("5");
    // Without the "<" the mark also finds a line that holds just the closing tag, so a text spread
    // over several lines would add an entry and fail the comparison.
    std::vector<std::string> lineas = lineas_con(d.archivo, "textolibre>");
    const std::vector<std::string> extra2 = lineas_con(d.archivo, "<extra2>");
    lineas.insert(lineas.end(), extra2.begin(), extra2.end());
    EXPECT_EQ(lineas, win(c.lineas));
}

// The first case blanks the texts with '' and the last with NULL, and neither may leave an element
// behind. The last case also relies on invoice 5 having no FACT_OBS of its own in the fixture.
// Double quotes in a typed note are kept as they are.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoLibre,
    ::testing::Values(
        CasoTexto{"ObsSinObservaciones",
                  "UPDATE FACTURAS SET FACT_OBS = 'Nota <b> & \"c\"' WHERE FACT_ID = 5;"
                  "UPDATE OBSERVACIONES_FEL SET OBFE_TEXTOP = '';",
                  // A typed text cannot break the XML: &, < and > are escaped.
                  {"\t<textolibre>Nota &lt;b&gt; &amp; \"c\"</textolibre>"}},
        CasoTexto{"ObsYObservacion",
                  "UPDATE FACTURAS SET FACT_OBS = 'Nota' WHERE FACT_ID = 5;"
                  "UPDATE OBSERVACIONES_FEL SET OBFE_TEXTOP = 'Pie' WHERE OBFE_ID = 1;"
                  "DELETE FROM OBSERVACIONES_FEL WHERE OBFE_ID = 2;",
                  {"\t<textolibre>Nota - Pie</textolibre>"}},
        CasoTexto{"NadaQueDecir", "UPDATE OBSERVACIONES_FEL SET OBFE_TEXTOP = NULL;", {}}));

// --- The tax summary's first block ---------------------------------------------------------------

using Documento = DocumentoPrueba;

TEST_F(Documento, SinIvaNiExentosElPrimerBloqueLlevaBaseCero) {
    // FE 105's one line moved to the excluded rate: no VAT, no exempt base.
    sql("UPDATE FACTURAS_DETALLE SET FADE_TIVA = 4 WHERE FACT_ID = 5;");
    const DocumentoFactura1 d = construir("5");
    // The block is written even though there is nothing to tax, with base, rate and amount at
    // 0.00, so the summary is not left without an entry. Compare the next test, where VAT is
    // present and this block is absent.
    EXPECT_EQ(seccion(d.archivo, "\t\t<Impuestos>", "\t\t</Impuestos>"),
              (std::vector<std::string>{
                  "\t\t<Impuestos>",
                  "\t    <Imp>",
                  "\t\t  <llaveComprobante>1</llaveComprobante>",
                  "\t\t  <idImpuesto>1</idImpuesto>",
                  "\t\t  <baseimpuestos>0.00</baseimpuestos>",
                  "\t\t  <tasa>0.00</tasa>",
                  "\t\t  <tipoImpuesto>01</tipoImpuesto>",
                  "\t\t  <importe>0.00</importe>",
                  "\t    </Imp>",
                  "\t\t</Impuestos>",
              }));
}

TEST_F(Documento, ConIvaYSinExentosNoHayPrimerBloque) {
    const DocumentoFactura1 d = construir("4");
    // The numbering starts at the first block really written: 19 % takes 1 and 5 % takes 2, with
    // no number kept for the zero block.
    EXPECT_EQ(lineas_con(d.archivo, "<idImpuesto>"),
              (std::vector<std::string>{"\t\t  <idImpuesto>1</idImpuesto>",
                                        "\t\t  <idImpuesto>2</idImpuesto>"}));
    // Two tabs and two spaces pick the rates of the tax summary. The rate of an invoice line is
    // indented with three tabs and one space and does not match.
    EXPECT_EQ(lineas_con(d.archivo, "\t\t  <tasa>"),
              (std::vector<std::string>{"\t\t  <tasa>19.00</tasa>", "\t\t  <tasa>5.00</tasa>"}));
    // No discount and no charge.
    EXPECT_TRUE(lineas_con(d.archivo, "<Descuentos>").empty());
    EXPECT_TRUE(lineas_con(d.archivo, "<Cargos>").empty());
}

TEST_F(Documento, CadaLineaLlevaSuMandanteSiTieneTercero) {
    // FE 104: item 1 names a mandante without third party, item 2 a known one.
    sql("UPDATE FACTURAS_DETALLE SET FADE_MANDANTE = '999' WHERE FACT_ID = 4 AND FADE_ITEM = 1;"
        "UPDATE FACTURAS_DETALLE SET FADE_MANDANTE = '901333444' "
        "WHERE FACT_ID = 4 AND FADE_ITEM = 2;");
    const DocumentoFactura1 d = construir("4");
    // The section starts at the article code and not at the opening tag, since that tag is the
    // same for each line and would select the first one. The third party's elements are expected
    // between the tax type and extra1.
    EXPECT_EQ(
        seccion(d.archivo, "\t\t\t <identificacionproductos>CAF-500</identificacionproductos>",
                "\t\t</Det>"),
        (std::vector<std::string>{
            "\t\t\t <identificacionproductos>CAF-500</identificacionproductos>",
            "\t\t\t <importe>24000.00</importe>",
            "\t\t\t <baseimpuestos>24000.00</baseimpuestos>",
            "\t\t\t <impuestolinea>1200.00</impuestolinea>",
            "\t\t\t <tasa>5.00</tasa>",
            "\t\t\t <tipo>01</tipo>",
            "\t\t   <TipoDocTercero>31</TipoDocTercero>",
            "\t\t   <DocTercero>901333444</DocTercero>",
            "\t   \t <DVTercero>4</DVTercero>",
            "\t\t   <extra1>25,200.00</extra1>",
            "\t\t</Det>",
        }));
    // One entry in the whole document: mandante 999 has no third party, so its line is written
    // without the element and the invoice is not refused.
    EXPECT_EQ(lineas_con(d.archivo, "<DocTercero>").size(), 1u);
}

TEST_F(Documento, LoQueFaltaEnLaBaseSeEscribeVacio) {
    // FE 105: a customer whose identification type has no TIPO_ID row (no receiver row), and no
    // due date.
    sql("UPDATE TERCEROS SET TERC_TIPOID = 99 WHERE TERC_NIT = '900123456';"
        "UPDATE FACTURAS SET FACT_VENCE = NULL WHERE FACT_ID = 5;");
    const DocumentoFactura1 d = construir("5");
    // The empty tiporeceptor line is itself the start mark. If the element had a value, seccion
    // would return nothing and the comparison would fail. The NIT and its digit are still written
    // although the receiver row is missing.
    EXPECT_EQ(seccion(d.archivo, "\t<tiporeceptor></tiporeceptor>",
                      "\t<regimenreceptor></regimenreceptor>"),
              (std::vector<std::string>{
                  "\t<tiporeceptor></tiporeceptor>",
                  "\t<tipoDocRec></tipoDocRec>",
                  "\t<nitreceptor>900123456</nitreceptor>",
                  "\t<digitoverificacion>8</digitoverificacion>",
                  "\t<obligacionesfiscalesreceptor></obligacionesfiscalesreceptor>",
                  "\t<tributoreceptor>01</tributoreceptor>",
                  "\t<regimenreceptor></regimenreceptor>",
              }));
    // The mark also matches mailreceptorcontacto, so expecting a single line shows that the
    // contact's mail element is not written when there is no mail.
    EXPECT_EQ(lineas_con(d.archivo, "mailreceptor"),
              (std::vector<std::string>{"\t<mailreceptor></mailreceptor>"}));
    // A missing date is no date at all, not the zero day of some calendar.
    EXPECT_EQ(lineas_con(d.archivo, "<fechavencimiento>"),
              (std::vector<std::string>{"\t<fechavencimiento></fechavencimiento>"}));
}

// --- Errors that end the run ---------------------------------------------------------------------

TEST_F(Documento, UnNumeroQueNoEsEnteroTerminaElEnvio) {
    sql("UPDATE FACTURAS SET FACT_NUMERO = '10A' WHERE FACT_ID = 5;");
    try {
        construir("5");
        FAIL() << "the invoice was built";
    } catch (const DocumentoNoEnviable&) {
        // The refusal has its own handler ahead of the general one, so that it cannot be taken for
        // an error that ends the run: a refused invoice lets the run go on, as the Rechazo cases
        // check.
        FAIL() << "refused instead of ending the run";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("10A"), std::string::npos) << e.what();
    }
    // The number forms part of the file name, so it has to be rejected before a file is created.
    EXPECT_TRUE(std::filesystem::is_empty(carpeta_documentos()));
}

TEST_F(Documento, UnNumeroConCerosALaIzquierdaLosPierdeEnElArchivoYElFolio) {
    sql("UPDATE FACTURAS SET FACT_NUMERO = '0000105' WHERE FACT_ID = 5;");
    const DocumentoFactura1 d = construir("5");
    // numero keeps the text as stored, while num is the number without its leading zeros. File
    // name and folio use num: "0000105" gives FE105.XML and folio 105.
    EXPECT_EQ(d.numero, "0000105");
    EXPECT_EQ(d.num, "105");
    EXPECT_EQ(d.archivo, carpeta_documentos() / "FE105.XML");
    EXPECT_EQ(lineas_con(d.archivo, "<folio>"), (std::vector<std::string>{"\t<folio>105</folio>"}));
}

TEST_F(Documento, UnCodigoDeTarifaSinSuColumnaTerminaElEnvio) {
    // Code 0 has no SUMA0 column: at 19 % it cannot be summed.
    sql("UPDATE TARIFA_IVA SET TAIV_PORC = 19 WHERE TAIV_COD = 0;");
    try {
        construir("4");
        FAIL() << "the invoice was built";
    } catch (const DocumentoNoEnviable&) {
        FAIL() << "refused instead of ending the run";
    } catch (const std::runtime_error& e) {
        // The message has to name the column that was looked for, SUMA0, so that the rate code at
        // fault can be found.
        EXPECT_NE(std::string(e.what()).find("SUMA0"), std::string::npos) << e.what();
    }
}

TEST_F(Documento, SinCarpetaDeFacturacionTerminaElEnvio) {
    // remove deletes a directory only when it is empty, so this has to come before any document is
    // built.
    std::filesystem::remove(carpeta_documentos());
    // The inner handler turns a refusal into a failure of its own; the outer check then accepts
    // nothing but a std::runtime_error.
    EXPECT_THROW(
        {
            try {
                construir("5");
            } catch (const DocumentoNoEnviable&) {
                FAIL() << "refused instead of ending the run";
            }
        },
        std::runtime_error);
    // The missing folder must not be created as a side effect of building the document.
    EXPECT_FALSE(std::filesystem::exists(carpeta_documentos()));
}

TEST_F(Documento, LaCarpetaSeEncuentraSinImportarMayusculas) {
    std::filesystem::rename(carpeta_documentos(), instalacion_ / "FACTURACION");
    const DocumentoFactura1 d = construir("5");
    // The path returned carries the folder's name as it is on disk, not the spelling the program
    // looks for.
    EXPECT_EQ(d.archivo, instalacion_ / "FACTURACION" / "FE105.XML");
    EXPECT_TRUE(std::filesystem::exists(d.archivo));
}

TEST_F(Documento, UnPrefijoConSeparadorDeCarpetasSeRechaza) {
    // The file name is made from the prefix: it must not lead out of the folder.
    sql("UPDATE FACTURAS SET PREF_PRE = '../' WHERE FACT_ID = 5;"
        "UPDATE FACTURAS SET PREF_PRE = 'x\\' WHERE FACT_ID = 4;");
    // Both separators are tried, "../" on invoice 5 and a backslash on invoice 4, and the cause
    // must mention the prefix in each case.
    for (const char* id : {"5", "4"}) {
        try {
            construir(id);
            FAIL() << "the invoice was built";
        } catch (const DocumentoNoEnviable& e) {
            EXPECT_NE(std::string(e.what()).find("prefijo"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(carpeta_documentos()));
    // The documents folder must remain the one entry of the installation. With the prefix "../"
    // the file would have become ../105.XML, which lands here, beside the folder, where the check
    // on the folder's contents would not see it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(instalacion_),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(Documento, ElSegundoEnvioReescribeElArchivo) {
    const DocumentoFactura1 primero = construir("5");
    // The filler is longer than the document on purpose. If the second build wrote over the file
    // without truncating it, the tail of "x" would remain and the size would still be 100000.
    fe::prueba::escribir_archivo(primero.archivo, std::string(100000, 'x'));
    const DocumentoFactura1 segundo = construir("5");
    // Equal base64 shows that the second build produced the same document and took nothing from
    // the filler left in the file.
    EXPECT_EQ(segundo.base64, primero.base64);
    EXPECT_LT(std::filesystem::file_size(segundo.archivo), 100000u);
}

}  // namespace
}  // namespace fe::factura1::prueba
