// What the fixture's PLEMSI invoices do not show, one small change of PL 3001 (or PL 3002) per
// case: the lines that change, and the document still parses as JSON.
#include <gtest/gtest.h>

#include <algorithm>

#include "channels/comun/factura.h"
#include "tests/plemsi/documento_prueba.h"

namespace fe::plemsi::prueba {
namespace {

// One row of the table: the SQL that changes an invoice, and what the built document must then
// hold. Every member has a default, so a case names just the ones it needs. An empty ausentes or
// puntero turns its check off. bloque must hold lines, because an empty block would be found in
// whatever was built.
struct Caso {
    const char* nombre = "";
    // May hold several statements, each closed by its own semicolon.
    std::string sql{};                    // run with isql before the build
    std::string factura = "50";           // fact_id
    // Whole lines, with their indentation and closing comma; a line in between that is not listed
    // makes the case fail.
    std::vector<std::string> bloque{};    // lines expected one after another (UTF-8)
    std::vector<std::string> ausentes{};  // texts the document must not hold
    bool al_final = false;                // the block ends the document
    // Checked after parsing, which undoes the JSON escapes that bloque shows.
    std::string puntero = "";             // a JSON member and the value it must read back
    std::string valor = "";
};

// Changes the row 900765432, the accounting identity of the PL 3001 customer, and not its branch
// 900765432-1: the document takes the liability from the former, so a change to the branch would
// not show.
std::string responsabilidad(const std::string& resprut) {
    return "UPDATE TERCEROS SET TERC_RESPRUT = " + fe::prueba::literal_sql(resprut) +
           " WHERE TERC_NIT = '900765432';";
}
// The first raw string ends with the quote that opens the JSON value, and the last one holds the
// closing quote and the comma. With "14" the line reads "type_liability_id": "14", after six
// blanks; with an empty value only the two quotes are left.
std::string linea_responsabilidad(const std::string& valor) {
    return R"(      "type_liability_id": ")" + valor + R"(",)";
}

// The NIT in each UPDATE shows which row feeds a field: name, liability and municipality come from
// 900765432, the phone from the branch 900765432-1. A case that changes the wrong row would find
// the fixture's old line. In the factor case, FADE_TOTAL loses the old VAT and gains the new 0.33,
// so the base without VAT stays 18000 and the factor gives 18000 x 1.015 = 18270.00.
const Caso kCasos[] = {
    {.nombre = "LiabilityO23",
     .sql = responsabilidad("O-23"),
     .bloque = {linea_responsabilidad("14")}},
    {.nombre = "LiabilityO15",
     .sql = responsabilidad("O-15"),
     .bloque = {linea_responsabilidad("9")}},
    {.nombre = "LiabilityO13",
     .sql = responsabilidad("O-13"),
     .bloque = {linea_responsabilidad("7")}},
    {.nombre = "LiabilityR99PN",
     .sql = responsabilidad("R-99-PN"),
     .bloque = {linea_responsabilidad("117")}},
    {.nombre = "LiabilityEmpty", .sql = responsabilidad(""), .bloque = {linea_responsabilidad("")}},
    // Compared exactly: another letter case is another code, sent unchanged.
    {.nombre = "LiabilityUnknown",
     .sql = responsabilidad("o-47"),
     .bloque = {linea_responsabilidad("o-47")}},
    // The branch's own values do not count: the customer is its accounting identity.
    {.nombre = "LiabilityAndPlaceOfTheAccountingIdentity",
     .sql = "UPDATE TERCEROS SET TERC_RESPRUT = 'O-13', CIUD_COD = '76001' "
            "WHERE TERC_NIT = '900765432-1';"
            "UPDATE TERCEROS SET CIUD_COD = '05001' WHERE TERC_NIT = '900765432';",
     .bloque = {linea_responsabilidad("112"), R"(      "municipality_id": "1")"}},
    {.nombre = "NoPhone",
     .sql = "UPDATE TERCEROS SET TERC_TELEFONO = NULL WHERE TERC_NIT = '900765432-1';",
     .bloque = {R"(      "name": "Supermercados La Cosecha S.A.",)", R"(      "phone": "",)"}},
    {.nombre = "PaymentFormWithoutDianCode",
     .sql = "UPDATE FACTURAS SET FOPA_COD = 6 WHERE FACT_ID = 50;",
     .bloque = {R"(    "payment" : {)", R"(    "payment_method_id": "1",)"}},
    {.nombre = "NoGeneralDiscount",
     .sql = "UPDATE FACTURAS SET FACT_DTOMONTO = 0 WHERE FACT_ID = 50;",
     .bloque = {R"(    "duration_measure": 30)", R"(      },)", R"(      "items": [)"},
     .ausentes = {"generalAllowances", "allowanceTotal"}},
    // 64000 - 3425 + 1000; TOTALFAC 68500 - 3425 + 1000 + 5420 = 71495, + 3425 - 1000.
    {.nombre = "AdditionalValue",
     .sql = "UPDATE FACTURAS SET FACT_ADICIONAL = 1000 WHERE FACT_ID = 50;",
     .bloque = {R"(       "invoiceBaseTotal": 64000.00,)",
                R"(       "invoiceTaxExclusiveTotal": 61575.00,)",
                R"(       "invoiceTaxInclusiveTotal": 73920.00,)",
                R"(       "totalToPay": 71495,)"}},
    // 366 days are 12 months of 30 days.
    {.nombre = "ValidityInMonths",
     .sql = "UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = "
            "'INCLUIR VIGENCIA EN MESES EN DATO DE IMPRESION NUMERO AUTORIZACION';",
     .bloque = {R"(    "resolutionText": "Res. DIAN 18764000000040 de 2025-06-01 del PL 1 al )"
                R"(PL 5000 vigencia 12 meses",)"}},
    {.nombre = "NoAuthorizationRow",
     .sql = "UPDATE AUTORIZACIONES SET AUTO_NUMERO = '18764000000041' WHERE PREF_PRE = 'PL';",
     .bloque = {R"(    "resolution": "18764000000040",)", R"(    "resolutionText": "",)"}},
    {.nombre = "NoTaxAndNoWithholding",
     .sql = "UPDATE FACTURAS_DETALLE SET FADE_TIVA = 4, FADE_IVAPORC = 0, FADE_IVAMONTO = 0, "
            "FADE_CONSUMO = 0 WHERE FACT_ID = 50;"
            "UPDATE FACTURAS SET FACT_RTFTEMONTO = 0, FACT_RTIVAMONTO = 0, FACT_RTICAMONTO = 0 "
            "WHERE FACT_ID = 50;",
     .bloque = {R"(       "allTaxTotals": [)", R"(         ])", "}"},
     .ausentes = {"allHoldingsTaxTotals", "finalTotalToPay"},
     .al_final = true},
    // One withholding alone opens the list without a comma; TOTALPAGAR 70495 - 661.71.
    {.nombre = "OneWithholding",
     .sql = "UPDATE FACTURAS SET FACT_RTFTEMONTO = 0, FACT_RTIVAMONTO = 0 WHERE FACT_ID = 50;",
     .bloque = {R"(         ],)", R"(         "allHoldingsTaxTotals": [)", R"(         {)",
                R"(         "tax_id": 7,)", R"(         "tax_amount": 661.71,)",
                R"(         "percent": 9.66,)", R"(         "taxable_amount": 68500)",
                R"(         })", R"(         ],)", R"(    "finalTotalToPay": 69833.29)", "}"},
     .al_final = true},
    {.nombre = "PurchaseOrder",
     .sql = "UPDATE FACTURAS SET FACT_ORDENCLI = 'OC-9001' WHERE FACT_ID = 50;",
     .bloque = {R"(    "number": 3001,)", R"(    "order_reference": "OC-9001",)",
                R"(    "send_email": "true",)"},
     .puntero = "/order_reference",
     .valor = "OC-9001"},
    // Written as read, then escaped for the JSON string.
    {.nombre = "NotesWithQuoteBackslashAndLineBreak",
     .sql = "UPDATE FACTURAS SET FACT_OBS = 'Entregar \"urgente\" en C:\\bodega' || "
            "ASCII_CHAR(13) || ASCII_CHAR(10) || 'piso 2' WHERE FACT_ID = 50;",
     .bloque = {R"(       "notes": "Entregar \"urgente\" en C:\\bodega\r\npiso 2",)"},
     .puntero = "/notes",
     .valor = "Entregar \"urgente\" en C:\\bodega\r\npiso 2"},
    // Htmlencode first, then JSON escaping.
    {.nombre = "EscapedNameWithQuoteBackslashAndLineBreak",
     .sql = "UPDATE TERCEROS SET TERC_NOM = 'La \"Cosecha\" \\ <S.A.>' || ASCII_CHAR(10) || "
            "'Norte' WHERE TERC_NIT = '900765432';",
     .bloque = {R"(      "name": "La &quot;Cosecha&quot; \\ &lt;S.A.&gt;\nNorte",)"},
     .puntero = "/customer/name",
     .valor = "La &quot;Cosecha&quot; \\ &lt;S.A.&gt;\nNorte"},
    {.nombre = "PurchaseOrderWithQuote",
     .sql = "UPDATE FACTURAS SET FACT_ORDENCLI = 'OC \"7\"' WHERE FACT_ID = 50;",
     .bloque = {R"(    "order_reference": "OC \"7\"",)"},
     .puntero = "/order_reference",
     .valor = "OC \"7\""},
    // The factor multiplies the line's VAT and base, rounded once to cents: 0.33 x 1.015 is
    // 0.33495, which rounding first to four decimals would turn into 0.34.
    {.nombre = "FactorRoundedOnceToCents",
     .sql = "UPDATE FACTURAS SET FACT_FACTOR = 1.015 WHERE FACT_ID = 50;"
            "UPDATE FACTURAS_DETALLE SET FADE_TOTAL = FADE_TOTAL - FADE_IVAMONTO + 0.33, "
            "FADE_IVAMONTO = 0.33 WHERE FACT_ID = 50 AND FADE_ITEM = 1;",
     .bloque = {R"(      "tax_id": 1,)", R"(      "percent": 19,)", R"(      "tax_amount": 0.33,)",
                R"(      "taxable_amount": 18270.00)"}},
    // A natural person has no check digit line, even with a DV.
    {.nombre = "NaturalPersonWithoutCheckDigit",
     .sql = "UPDATE TERCEROS SET TERC_DV = '5' WHERE TERC_NIT = '79876543';",
     .factura = "51",
     .bloque = {R"(      "identification_number": "79876543",)",
                R"(      "name": "Jhon Jairo Peña Muñoz",)"},
     .ausentes = {R"("dv")"}},
};

// Names the case in failure output.
void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Googletest makes a new object for each case, so the base constructor sets the fixed invoice
// dates again before the case's own SQL runs.
class PlemsiDocumentoCasos : public DocumentoPrueba, public ::testing::WithParamInterface<Caso> {};

TEST_P(PlemsiDocumentoCasos, WritesTheChangedLinesAndStaysValidJson) {
    const Caso& caso = GetParam();
    // Must come before construir, which reads the invoice as the database holds it at that moment.
    sql(caso.sql);
    const std::string cuerpo = construir(caso.factura).cuerpo;
    const std::vector<std::string> lineas = lineas_de(cuerpo);
    // The table is written in UTF-8 and the body is Windows-1252. Without the conversion a line
    // with "ñ" would never match: two bytes in the table, one in the document.
    const std::vector<std::string> bloque = en_win1252(caso.bloque);

    // Finds the first place where all the lines of the block follow one another. This also proves
    // what is missing between them: in NoGeneralDiscount, "items" must come right after the brace
    // that closes the payment.
    const auto hallado = std::search(lineas.begin(), lineas.end(), bloque.begin(), bloque.end());
    ASSERT_NE(hallado, lineas.end()) << "block not found in:\n" << win1252_a_utf8(cuerpo);
    if (caso.al_final) {
        // The position just past the block must be the end of the document. The first match is
        // enough here, as these blocks close with an unindented brace, which the document has only
        // as its last line. The cast gives the iterator the signed offset it takes.
        EXPECT_EQ(hallado + static_cast<std::ptrdiff_t>(bloque.size()), lineas.end())
            << win1252_a_utf8(cuerpo);
    }
    for (const std::string& ausente : caso.ausentes) {
        // Searches the Windows-1252 bytes with the text as written in the table, so the entries of
        // ausentes must be plain ASCII. One with an accent would never be found, and its check
        // would pass for nothing.
        EXPECT_EQ(cuerpo.find(ausente), std::string::npos) << ausente;
    }
    const auto j = json_de(cuerpo);
    // json_de records a failure when the text does not parse but still returns, so the discarded
    // value must be kept away from the lookup below.
    if (!caso.puntero.empty() && !j.is_discarded()) {
        // at throws when the member is missing, which fails the test instead of comparing with a
        // null.
        EXPECT_EQ(j.at(nlohmann::json::json_pointer(caso.puntero)), caso.valor);
    }
}

// The names become part of the test names, so each nombre must be unique and made of letters and
// digits, with no blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Casos, PlemsiDocumentoCasos, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

using PlemsiDocumento = DocumentoPrueba;

// A per-unit tax over a zero quantity cannot be written: the invoice is refused, naming the cause.
TEST_F(PlemsiDocumento, AZeroQuantityUnderAPerUnitTaxRefusesTheInvoice) {
    // Item 2 of PL 3001 carries the consumption tax and item 3 of PL 3002 the bag tax, the two
    // taxes written with a per_unit_amount. Both rows are changed before the loop, so each build
    // meets its own zero quantity.
    sql("UPDATE FACTURAS_DETALLE SET FADE_CANT = 0 WHERE FACT_ID = 50 AND FADE_ITEM = 2;"
        "UPDATE FACTURAS_DETALLE SET FADE_CANT = 0 WHERE FACT_ID = 51 AND FADE_ITEM = 3;");
    const struct {
        const char* factura;
        const char* numero;
        std::string causa;
    } casos[] = {
        {"50", "3001",
         "la cantidad de la línea 2 (artículo AGU-750) es cero: no hay valor por unidad del "
         "impuesto al consumo"},
        {"51", "3002",
         "la cantidad de la línea 3 (artículo BOLSA) es cero: no hay valor por unidad del "
         "impuesto a las bolsas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.factura);
        // A try block instead of EXPECT_THROW, because the members of the exception are checked
        // too. An exception of another type is not caught here and fails the test.
        try {
            construir(c.factura);
            // Reached only when construir returns. It does not end the test, so the second invoice
            // is still tried after the first one fails.
            ADD_FAILURE() << "the document was built";
        } catch (const DocumentoNoEnviable& e) {
            EXPECT_EQ(e.pref, "PL");
            EXPECT_EQ(e.numero, c.numero);
            // The exception carries its text in Windows-1252, and the cause comes without the
            // invoice number: prefix and number travel in their own members, checked above.
            EXPECT_EQ(win1252_a_utf8(e.what()), c.causa);
        }
    }
}

}  // namespace
}  // namespace fe::plemsi::prueba
