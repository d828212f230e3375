// Branches of the DISPAPELES document that the three fixture invoices do not take, each on its own
// copy of the fixture with the rows the case needs; and the invoices whose document cannot be
// written correctly.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/dispapeles/documento_prueba.h"

namespace fe::dispapeles::prueba {
namespace {

using Lineas = std::vector<std::string>;

// Whether the lines hold the block, its lines one after another.
bool contiene(const Lineas& lineas, const Lineas& bloque) {
    // The block has to match whole lines, indentation and trailing comma included, in order and
    // with nothing between them. That is how a case proves an absence: two neighbours listed
    // together fail if an optional line still sits between them. An empty block would match any
    // document that has lines, so it would prove nothing.
    return std::search(lineas.begin(), lineas.end(), bloque.begin(), bloque.end()) != lineas.end();
}

struct Caso {
    const char* nombre;
    // Run in order with the fixture's sql(), which turns the UTF-8 text into WIN1252, so accented
    // letters can be written plainly here.
    std::vector<std::string> filas;  // statements run before the build
    const char* fact_id;
    // A whole number handed to the build as fact_trm. The cases on invoice 42 use 4000, those on
    // 40 and 41 use 1.
    std::int64_t trm;
    // Blocks are searched independently of each other, so their relative order in the document is
    // not checked, only the order of the lines inside each one.
    std::vector<Lineas> bloques;  // UTF-8; each must appear as it stands
};

// GoogleTest finds this overload through the namespace of Caso, so it has to stay beside the
// struct. Without it a failure would show the parameter as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

// DocumentoPrueba is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. The fixture's constructor signs in and fixes
// the dates before the body runs, so a case's statements act on top of them.
class Ramas : public DocumentoPrueba, public ::testing::WithParamInterface<Caso> {};

TEST_P(Ramas, EscribenLasLineasDeSuTablaYElDocumentoSigueSiendoJson) {
    const Caso& c = GetParam();
    for (const std::string& f : c.filas) {
        sql(f);
    }
    // Some cases change CONFIGURACION with a plain UPDATE, which leaves the cached values as they
    // were. The reload has to come after the statements and before the build, or the tip and
    // footer discount cases would run with the old settings.
    servicios_.configuracion.cargar();
    const DocumentoDispapeles d = construir(c.fact_id, Monto::desde_entero(c.trm));
    const Lineas lineas = lineas_de(d.cuerpo);
    for (const Lineas& bloque : c.bloques) {
        // The body is WIN1252 while the expected lines are UTF-8, so "Gómez" would never match
        // without the conversion. The failure text goes the other way to be readable.
        EXPECT_TRUE(contiene(lineas, win(bloque)))
            << "missing block starting " << bloque.front() << "\n"
            << win1252_a_utf8(d.cuerpo);
    }
    // The blocks cover only some lines; parsing the whole body also catches a comma lost or left
    // over elsewhere. A body that does not parse comes back as a discarded value, not as an
    // exception.
    EXPECT_FALSE(como_json(d.cuerpo).is_discarded()) << win1252_a_utf8(d.cuerpo);
}

// The amounts are consistent with the rows, so change them together. For invoice 42 the base is
// 1750: 2.5 % gives 43.75, and 9.66 per thousand gives 16.905, written 16.91. With the consumption
// taxes, 8 % gives 140 and 20 % gives 350, and 1750 + 140 + 350 is the FADE_TOTAL of 2240. For
// invoice 41, 15 % of 1520 is 228. In the expected lines C++ escaping comes on top of JSON
// escaping: four backslashes here are two in the document and one in the stored value.
const Caso kCasos[] = {
    {"SinOrdenDeCompra",
     {"UPDATE FACTURAS SET FACT_ORDENCLI = NULL WHERE FACT_ID = 40"},
     "40",
     1,
     {{"    \"nombrevendedor\": \"Carlos Gómez\",", "    \"listaAdquirentes\": [ {"}}},
    {"SinMatriculaMercantil",
     {"UPDATE TERCEROS SET TERC_MATRICULA = '' WHERE TERC_NIT = '900123456'"},
     "40",
     1,
     {{"      \"envioPorEmailPlataforma\": \"email\",", "      \"Tipoobligacion\": \"O-13\"",
       "      } ],"}}},
    {"PersonaNaturalSinDigitoDeVerificacion",
     {"UPDATE TERCEROS SET TERC_TIPOID = 13 WHERE TERC_NIT = '900123456'"},
     "40",
     1,
     {{"      \"tipoPersona\": 2,", "      \"nombreCompleto\": \"Ferretería La Española S.A.S.\",",
       "      \"tipoIdentificacion\": 13,", "      \"numeroIdentificacion\": \"900123456\",",
       "      \"regimen\": 48,"}}},
    {"LineaRegaladaDelTodoConservaSuPrecio",
     {"UPDATE FACTURAS_DETALLE SET FADE_DTOPORC = 100 WHERE FACT_ID = 40 AND FADE_ITEM = 2"},
     "40",
     1,
     // 100 % of the line and 3 % of the invoice: 103 / 100 x 1 x 12000.
     {{"            \"valorunitario\": 12000,", "            \"muestracomercial\": 2,",
       "            \"muestracomercialcodigo\": 1,", "            \"tipoImpuesto\": 1,",
       "    \"listaDescuentos\": [{", "    \"codigoDescuento\": \"00\",",
       "    \"porcentajeDescuento\": 103.00,", "    \"descuento\": 12360.00,"}}},
    {"LineaGratisSinPrecioFijo",
     {"DELETE FROM PRECIOS_ARTICULO WHERE ARTI_COD = 'BON-CAF' AND PRAR_FIJO <> 0"},
     "40",
     1,
     {{"            \"preciototal\": 0.00,", "            \"valorunitario\": 1.00,",
       "            \"muestracomercial\": 2,"}}},
    {"SoloRetenciones",
     {"UPDATE TARIFA_IVA SET TAIV_EXCLUIDO = 'S' WHERE TAIV_COD = 5",
      "UPDATE FACTURAS SET FACT_RTFTEPOR = 2.5, FACT_RTFTEMONTO = 43.75, FACT_RTICAPOR = 9.66, "
      "FACT_RTICAMONTO = 16.91 WHERE FACT_ID = 42"},
     "42",
     4000,
     {{"            \"tipoImpuesto\": 2,"},
      {"       \"listaImpuestos\": [", "         {",
       "         \"codigoImpuestoRetencion\": \"06\",",
       "         \"valorImpuestoRetencion\": 43.75,", "         \"porcentaje\": 2.5,",
       "         \"baseimponible\": 1750.00,", "         \"isAutoRetenido\": true", "         },",
       "         {", "         \"codigoImpuestoRetencion\": \"07\",",
       "         \"valorImpuestoRetencion\": 16.91,", "         \"porcentaje\": 9.66,",
       "         \"baseimponible\": 1750.00,", "         \"isAutoRetenido\": true", "         }",
       "         ]", "}"}}},
    {"SinNingunImpuesto",
     {"UPDATE TARIFA_IVA SET TAIV_EXCLUIDO = 'S' WHERE TAIV_COD = 5"},
     "42",
     4000,
     {{"        ],", "       \"listaImpuestos\": [", "         ]", "}"}}},
    {"IvaYRetencionDeIvaSinRetencionEnLaFuente",
     {"UPDATE FACTURAS SET FACT_RTIVAPOR = 15, FACT_RTIVAMONTO = 228 WHERE FACT_ID = 41"},
     "41",
     1,
     {{"         \"isAutoRetenido\": false", "         },", "         {",
       "         \"codigoImpuestoRetencion\": \"05\",", "         \"valorImpuestoRetencion\": 228,",
       "         \"porcentaje\": 15,", "         \"baseimponible\": 1520,",
       "         \"isAutoRetenido\": true", "         }", "         ]", "}"}}},
    {"ImpuestoNacionalAlConsumoYUltraprocesados",
     {"UPDATE ARTICULO SET ARTI_INALC = 8 WHERE ARTI_COD = 'CAF-EXP'",
      "UPDATE FACTURAS_DETALLE SET FADE_INALCM = 140, FADE_IMPUPP = 20, FADE_IMPUPM = 350, "
      "FADE_TOTAL = 2240 WHERE FACT_ID = 42"},
     "42",
     4000,
     // SUBTOTIT 1890 (base 1750 and INC 140) less the ultra-processed tax: 1540.
     {{"            \"preciosinimpuestos\": 1540.00,", "            \"preciototal\": 2240.00,"},
      {"            \"listaImpuestos\": [", "                {",
       "                \"codigoImpuestoRetencion\": \"04\",",
       "                \"porcentaje\": 8.00,",
       "                \"valorImpuestoRetencion\": 140.00,",
       "                \"baseimponible\": 1540.00,", "                \"isAutoRetenido\": false",
       "                },", "                {",
       "                \"codigoImpuestoRetencion\": \"35\",",
       "                \"porcentaje\": 20,", "                \"valorImpuestoRetencion\": 350.00,",
       "                \"baseimponible\": 1540.00,", "                \"isAutoRetenido\": false",
       "                }", "                ]"},
      // The code-35 base: FADE_TOTAL less the ultra-processed tax and VAT, 2240 - 350 - 0.
      {"         \"isAutoRetenido\": false", "         },", "         {",
       "      \"codigoImpuestoRetencion\": \"04\",", "      \"valorImpuestoRetencion\": 140.00,",
       "      \"porcentaje\": 8,", "      \"baseimponible\": 1750.00,",
       "      \"isAutoRetenido\": false", "      },", "         {",
       "         \"codigoImpuestoRetencion\": \"35\",",
       "         \"valorImpuestoRetencion\": 350.00,", "         \"baseimponible\": 1890.00,",
       "         \"porcentaje\": 20.00,", "         \"isAutoRetenido\": false", "         }",
       "         ]"}}},
    {"ComillasBarrasYSaltosDeLinea",
     {"UPDATE TERCEROS SET TERC_NOM = 'Ferretería \"La\" \\ Española', "
      "TERC_DIR = 'Calle <10>' WHERE TERC_NIT = '900123456'",
      "UPDATE FACTURAS SET FACT_ORDENCLI = 'OC\"1\\', FACT_OBS = 'Pedido \"urgente\"' || "
      "ASCII_CHAR(13) || ASCII_CHAR(10) || 'C:\\ruta' WHERE FACT_ID = 40"},
     "40",
     1,
     {{"    \"ordencompra\": \"OC\\\"1\\\\\""},
      {"      \"nombreCompleto\": \"Ferretería &quot;La&quot; \\\\ Española\","},
      {"      \"direccion\": \"Calle &lt;10&gt;\","},
      {"       \"observacion\": \"Pedido \\\"urgente\\\"\\r\\nC:\\\\ruta\","}}},
    {"PropinaComoValorExtra",
     {"UPDATE CONFIGURACION SET CONF_VALOR = '10' WHERE CONF_PROPIEDAD = "
      "'PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA'"},
     "40",
     1,
     {{"       \"codigoCargo\": \"01\",", "       \"descripcion\": \"Propina\","}}},
    {"ExtraNegativoSinDescuentoDePie",
     {"UPDATE CONFIGURACION SET CONF_VALOR = 'Si' WHERE CONF_PROPIEDAD = "
      "'DESCUENTO DE PIE DE FACTURA COMO VALOR EXTRA DESPUES DE IVA'"},
     "41",
     1,
     {{"       \"totalDescuento\": \"1000.00\"", "      },", "    \"listaMediosPagos\" : [{",
       "       \"medioPago\": 1", "         }],", "   \"listaDetalle\": ["}}},
};

// The case name becomes part of the test name, so it must be unique and hold only ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, Ramas, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

using Documento = DocumentoPrueba;

// Values written as read cannot close their string and add members either.
TEST_F(Documento, LasComillasDeUnValorLeidoNoAgreganMiembros) {
    // Written without escaping, this name would end the string after X and add a second aplicafel
    // member with the value NO.
    sql("UPDATE VENDEDORES SET VEND_NOMBRE = 'X\", \"aplicafel\": \"NO' WHERE VEND_COD = 1");
    // The stored text has a backslash right before a quote. Escaping the quote alone would give
    // two backslashes and a quote, which closes the string early, so the backslash needs its own
    // escape. The tab is there because JSON does not allow a raw control character inside a
    // string.
    sql("UPDATE FACTURAS SET FACT_OBS = 'a\\\"b' || ASCII_CHAR(9) || 'c' WHERE FACT_ID = 40");
    const nlohmann::json j = como_json(construir("40").cuerpo);
    // Must stop the test here: looking up a key in a discarded value throws.
    ASSERT_FALSE(j.is_discarded());
    // The parser undoes the escapes, so equality with the stored text shows that nothing was
    // dropped or replaced on the way.
    EXPECT_EQ(j["nombrevendedor"], "X\", \"aplicafel\": \"NO");
    EXPECT_EQ(j["aplicafel"], "SI");
    EXPECT_EQ(j["observacion"], "a\\\"b\tc");
}

// --- Invoices whose document cannot be written correctly ------------------------------------

struct CasoRechazo {
    const char* nombre;
    std::vector<std::string> filas;
    // Each fragment may appear anywhere in the message, in any order. Where a line is at fault
    // they include its item number and article code, so a message blaming another line fails.
    std::vector<std::string> en_la_causa;  // UTF-8
};

void PrintTo(const CasoRechazo& c, std::ostream* os) {
    *os << c.nombre;
}

// The parameter type belongs to the fixture class, so these cases need a class apart from Ramas.
class Rechazo : public DocumentoPrueba, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(Rechazo, LaFacturaSeRechazaNombrandoLaCausaYElEnvioSigue) {
    const CasoRechazo& c = GetParam();
    for (const std::string& f : c.filas) {
        sql(f);
    }
    // Only DocumentoNoEnviable is handled; any other exception leaves the body and fails the test.
    // Catching it here also lets the test go on to build invoice 41 after the refusal.
    try {
        construir("40");
        FAIL() << "the invoice was built";
    } catch (const DocumentoNoEnviable& e) {
        // The exception carries prefix and number as separate fields, so the invoice can be
        // identified without reading the message.
        EXPECT_EQ(e.pref, "DP");
        EXPECT_EQ(e.numero, "2001");
        for (const std::string& parte : c.en_la_causa) {
            // what() is in WIN1252 like the document, so "línea" has to be converted before the
            // search.
            EXPECT_NE(std::string(e.what()).find(utf8_a_win1252(parte)), std::string::npos)
                << win1252_a_utf8(e.what());
        }
    }
    // The next invoice is built with the same connection and scratch query.
    EXPECT_EQ(construir("41").numero, "0000007");
}

// Every row spoils data that invoice 40 uses and leaves 41 able to build. The payment code matters
// because medioPago is written as a bare number: ZZZ without quotes would make the whole body
// invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Casos, Rechazo,
    ::testing::Values(
        CasoRechazo{
            "ConsumoDeLineaSinCantidad",
            {"UPDATE FACTURAS_DETALLE SET FADE_CANT = 0 WHERE FACT_ID = 40 AND FADE_ITEM = 4"},
            {"cantidad", "línea 4", "CIG-20", "consumo"}},
        CasoRechazo{
            "BolsaDeLineaSinCantidad",
            {"UPDATE FACTURAS_DETALLE SET FADE_CANT = 0 WHERE FACT_ID = 40 AND FADE_ITEM = 5"},
            {"cantidad", "línea 5", "BOLSA", "bolsas"}},
        // The first line is then the free one: the footer charge's percentage has no total.
        CasoRechazo{
            "CargoDePieSobreTotalCero",
            {"UPDATE FACTURAS_DETALLE SET FADE_ITEM = 0 WHERE FACT_ID = 40 AND FADE_ITEM = 3"},
            {"TOTAL", "cargo de pie"}},
        CasoRechazo{"MedioDePagoQueNoEsNumero",
                    {"UPDATE FORMAS_PAGO SET FOPA_CODDIAN = 'ZZZ' WHERE FOPA_COD = 4"},
                    {"forma de pago", "Transferencia bancaria", "'ZZZ'", "JSON"}},
        CasoRechazo{"TerceroSinTipoDeIdentificacion",
                    {"UPDATE TERCEROS SET TERC_TIPOID = 99 WHERE TERC_NIT = '900123456'"},
                    {"tipo de persona", "900123456"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A bad setting is not the fault of one invoice, so it must surface as a general error and not as
// DocumentoNoEnviable, which the cases above use for a single refused invoice.
TEST_F(Documento, UnaPropinaConfiguradaQueNoEsNumeroTerminaElEnvio) {
    // configurar() reloads the cache itself, so no separate cargar() is needed. It binds the value
    // without converting it to WIN1252, which makes no difference for plain ASCII such as this.
    configurar("FACTURAS",
               "PORCENTAJE DE PROPINA A SUGERIR COMO VALOR EXTRA EN LA FACTURA DE VENTA", "diez");
    try {
        construir("40");
        FAIL() << "the invoice was built";
    } catch (const DocumentoNoEnviable& e) {
        // Handlers are tried in order, so this one stays ahead of the std::runtime_error one;
        // otherwise the wrong kind of error could be taken for the expected one.
        FAIL() << "reported as an invoice that cannot be sent: " << e.what();
    } catch (const std::runtime_error& e) {
        // The message must quote the offending value, so that whoever reads it can find the
        // setting to correct.
        EXPECT_NE(std::string(e.what()).find("'diez'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace fe::dispapeles::prueba
