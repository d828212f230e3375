// The PLEMSI JSON documents of the fixture's invoices, compared line by line with the text the
// document tables give for the fixture's values, and parsed as JSON.
#include <gtest/gtest.h>

#include "tests/plemsi/documento_prueba.h"

namespace fe::plemsi::prueba {
namespace {

// Shared by both expected documents. It must stay above them: objects of one source file are
// initialized in the order they are defined, and the two lists copy this string while they are
// being built.
const std::string kNotaEncabezado =
    R"(       "head_note": "Somos autorretenedores de renta según Resolución DIAN 000123 de 2024.",)";
// One line of the document in two adjacent literals, which the compiler joins. The blank at the
// end of the first one separates "cambio" from the parenthesis. The parentheses inside are
// harmless, since a raw string ends only at a parenthesis followed by a quote.
const std::string kNotaPie =
    R"(       "foot_note": "Esta factura se asimila en todos sus efectos a una letra de cambio )"
    R"((Art. 774 del Código de Comercio).",)";

// PL 3001: a customer sent by its accounting NIT (900765432-1 is the branch of 900765432, whose
// own check digit is in TERC_DVDIAN), liability O-47, credit by bank transfer, a line discount of
// 10 %, consumption tax, an exempt line, a footer discount of 5 % and all three withholdings.
const std::vector<std::string> kFactura3001 = {
    "{",
    R"(    "prefix": "PL",)",
    R"(    "date": "2025-03-14",)",
    R"(    "time": "14:00:00",)",
    R"(    "number": 3001,)",
    R"(    "send_email": "true",)",
    R"(    "customer": {)",
    R"(      "identification_number": "900765432",)",
    R"(      "dv": "6",)",
    R"(      "name": "Supermercados La Cosecha S.A.",)",
    R"(      "phone": "601 777 8899",)",
    R"(      "address": "Calle 26 # 68-90",)",
    R"(      "email": "fe@lacosecha.co",)",
    R"(      "type_document_identification_id": "6",)",
    R"(      "type_organization_id": "1",)",
    R"(      "type_regime_id": "1",)",
    R"(      "type_liability_id": "112",)",
    R"(      "municipality_id": "149")",
    R"(      },)",
    R"(    "payment" : {)",
    R"(    "payment_method_id": "47",)",
    R"(    "payment_form_id": "2",)",
    R"(    "payment_due_date": "2025-04-13",)",
    R"(    "duration_measure": 30)",
    R"(      },)",
    R"(    "generalAllowances": [{)",
    R"(    "allowance_charge_reason": "Descuento general",)",
    R"(    "allowance_percent": 5,)",
    R"(    "amount": 3425,)",
    R"(    "base_amount": 68500)",
    R"(    }],)",
    R"(      "items": [)",
    R"(            {)",
    R"(      "code": "TAL-001",)",
    R"(      "description": "Taladro percutor 1/2 pulgada 750 W",)",
    R"(      "base_quantity": 4,)",
    R"(      "invoiced_quantity": 4,)",
    R"(      "unit_measure_id": "94",)",
    R"(      "price_amount": 5000,)",
    R"(      "line_extension_amount": 18000,)",
    R"(      "free_of_charge_indicator": false,)",
    R"(      "type_item_identification_id": 4,)",
    R"(      "allowance_charges": [{)",
    R"(      "charge_indicator": false,)",
    R"(      "allowance_charge_reason": "Descripción del descuento",)",
    R"(      "multiplier_factor_numeric": 10,)",
    R"(      "amount": 2000.00,)",
    R"(      "base_amount": 20000)",
    R"(      }],)",
    R"(      "tax_totals": [)",
    R"(      {)",
    R"(      "tax_id": 1,)",
    R"(      "percent": 19,)",
    R"(      "tax_amount": 3420.00,)",
    R"(      "taxable_amount": 18000.00)",
    R"(      })",
    R"(                ])",
    R"(            },)",
    R"(            {)",
    R"(      "code": "AGU-750",)",
    R"(      "description": "Aguardiente antioqueño 750 ml",)",
    R"(      "base_quantity": 1,)",
    R"(      "invoiced_quantity": 1,)",
    R"(      "unit_measure_id": "94",)",
    R"(      "price_amount": 40000,)",
    R"(      "line_extension_amount": 44500,)",
    R"(      "free_of_charge_indicator": false,)",
    R"(      "type_item_identification_id": 4,)",
    R"(      "tax_totals": [)",
    R"(      {)",
    R"(      "tax_id": 1,)",
    R"(      "percent": 5,)",
    R"(      "tax_amount": 2000.00,)",
    R"(      "taxable_amount": 44500.00)",
    R"(      },)",
    R"(      {)",
    R"(      "tax_id": 2,)",
    R"(      "unit_measure_id": 94,)",
    R"(      "tax_amount": 4500,)",
    R"(      "per_unit_amount": 4500.00,)",
    R"(      "base_unit_measure": 1)",
    R"(      })",
    R"(                ])",
    R"(            },)",
    R"(            {)",
    R"(      "code": "LEC-1L",)",
    R"(      "description": "Leche entera 1 L",)",
    R"(      "base_quantity": 2,)",
    R"(      "invoiced_quantity": 2,)",
    R"(      "unit_measure_id": "94",)",
    R"(      "price_amount": 3000,)",
    R"(      "line_extension_amount": 6000,)",
    R"(      "free_of_charge_indicator": false,)",
    R"(      "type_item_identification_id": 4,)",
    R"(      "tax_totals": [)",
    R"(      {)",
    R"(      "tax_id": 1,)",
    R"(      "percent": 0,)",
    R"(      "tax_amount": 0.00,)",
    R"(      "taxable_amount": 6000.00)",
    R"(      })",
    R"(                ])",
    R"(            })",
    R"(        ],)",
    R"(    "resolution": "18764000000040",)",
    R"(    "resolutionText": "Res. DIAN 18764000000040 de 2025-06-01 del PL 1 al PL 5000",)",
    kNotaEncabezado,
    kNotaPie,
    R"(       "notes": "Despacho parcial 1 de 2",)",
    R"(       "allowanceTotal": 3425,)",
    // 68500 - 4500 consumption; less the 3425 discount; 70495 + 3425.
    R"(       "invoiceBaseTotal": 64000.00,)",
    R"(       "invoiceTaxExclusiveTotal": 60575.00,)",
    R"(       "invoiceTaxInclusiveTotal": 73920.00,)",
    R"(       "totalToPay": 70495,)",
    R"(       "allTaxTotals": [)",
    // Exempt: code 5 has no line, SUMAEX (code 0) 6000.
    R"(         {)",
    R"(         "tax_id": 1,)",
    R"(         "tax_amount": 0.00,)",
    R"(         "percent": 0,)",
    R"(         "taxable_amount": 6000.00)",
    R"(         },)",
    R"(         {)",
    R"(         "tax_id": 1,)",
    R"(         "tax_amount": 3420.00,)",
    R"(         "percent": 19,)",
    R"(         "taxable_amount": 18000.00)",
    R"(         },)",
    R"(         {)",
    R"(         "tax_id": 1,)",
    R"(         "tax_amount": 2000.00,)",
    R"(         "percent": 5,)",
    R"(         "taxable_amount": 40000.00)",
    R"(         },)",
    R"(         {)",
    R"(      "tax_id": 2,)",
    R"(      "unit_measure_id": 94,)",
    R"(      "tax_amount": 4500,)",
    R"(      "base_unit_measure": 1)",
    R"(      })",
    R"(         ],)",
    R"(         "allHoldingsTaxTotals": [)",
    R"(         {)",
    R"(         "tax_id": 6,)",
    R"(         "tax_amount": 1600,)",
    R"(         "percent": 2.5,)",
    R"(         "taxable_amount": 68500)",
    R"(         },)",
    R"(         {)",
    R"(         "tax_id": 5,)",
    R"(         "tax_amount": 813,)",
    R"(         "percent": 15,)",
    R"(         "taxable_amount": 5420)",
    R"(         },)",
    R"(         {)",
    R"(         "tax_id": 7,)",
    R"(         "tax_amount": 661.71,)",
    R"(         "percent": 9.66,)",
    R"(         "taxable_amount": 68500)",
    R"(         })",
    R"(         ],)",
    R"(    "finalTotalToPay": 67420.29)",
    "}",
};

// PL 3002: a natural person (no check digit, R-99-PN), cash by debit card, a line without price,
// "&" in a description, the bag tax, no discount, no notes and no withholdings.
const std::vector<std::string> kFactura3002 = {
    "{",
    R"(    "prefix": "PL",)",
    R"(    "date": "2025-03-13",)",
    R"(    "time": "17:05:00",)",
    R"(    "number": 3002,)",
    R"(    "send_email": "true",)",
    R"(    "customer": {)",
    R"(      "identification_number": "79876543",)",
    R"(      "name": "Jhon Jairo Peña Muñoz",)",
    R"(      "phone": "604 222 3344",)",
    R"(      "address": "Carrera 45 # 26-10 Apto 502",)",
    R"(      "email": "jjpena@correo.com",)",
    R"(      "type_document_identification_id": "3",)",
    R"(      "type_organization_id": "2",)",
    R"(      "type_regime_id": "1",)",
    R"(      "type_liability_id": "117",)",
    R"(      "municipality_id": "1")",
    R"(      },)",
    R"(    "payment" : {)",
    R"(    "payment_method_id": "49",)",
    R"(    "payment_form_id": "1",)",
    R"(    "payment_due_date": "2025-03-13",)",
    R"(    "duration_measure": 0)",
    R"(      },)",
    R"(      "items": [)",
    R"(            {)",
    R"(      "code": "BON-CAF",)",
    R"(      "description": "Taza de café de cortesía",)",
    R"(      "base_quantity": 2,)",
    R"(      "invoiced_quantity": 2,)",
    R"(      "unit_measure_id": "94",)",
    R"(      "price_amount": 0,)",
    R"(      "line_extension_amount": 0,)",
    R"(      "free_of_charge_indicator": true,)",
    R"(      "type_item_identification_id": 4,)",
    R"(      "tax_totals": [)",
    R"(      {)",
    R"(      "tax_id": 1,)",
    R"(      "percent": 5,)",
    R"(      "tax_amount": 0.00,)",
    R"(      "taxable_amount": 0.00)",
    R"(      })",
    R"(                ])",
    R"(            },)",
    R"(            {)",
    R"(      "code": "CAF-500",)",
    R"(      "description": "Café molido &amp; tostado 500 g",)",
    R"(      "base_quantity": 1,)",
    R"(      "invoiced_quantity": 1,)",
    R"(      "unit_measure_id": "94",)",
    R"(      "price_amount": 12000,)",
    R"(      "line_extension_amount": 12000,)",
    R"(      "free_of_charge_indicator": false,)",
    R"(      "type_item_identification_id": 4,)",
    R"(      "tax_totals": [)",
    R"(      {)",
    R"(      "tax_id": 1,)",
    R"(      "percent": 5,)",
    R"(      "tax_amount": 600.00,)",
    R"(      "taxable_amount": 12000.00)",
    R"(      })",
    R"(                ])",
    R"(            },)",
    R"(            {)",
    R"(      "code": "BOLSA",)",
    R"(      "description": "Bolsa plástica de empaque",)",
    R"(      "base_quantity": 1,)",
    R"(      "invoiced_quantity": 1,)",
    R"(      "unit_measure_id": "94",)",
    R"(      "price_amount": 100,)",
    R"(      "line_extension_amount": 166,)",
    R"(      "free_of_charge_indicator": false,)",
    R"(      "type_item_identification_id": 4,)",
    R"(      "tax_totals": [)",
    R"(      {)",
    R"(      "tax_id": 1,)",
    R"(      "percent": 19,)",
    R"(      "tax_amount": 19.00,)",
    R"(      "taxable_amount": 166.00)",
    R"(      },)",
    R"(       {)",
    R"(      "tax_id": 10,)",
    R"(      "unit_measure_id": 94,)",
    R"(      "tax_amount": 66,)",
    R"(      "per_unit_amount": 66.00,)",
    R"(      "base_unit_measure": 1)",
    R"(      })",
    R"(                ])",
    R"(            })",
    R"(        ],)",
    R"(    "resolution": "18764000000040",)",
    R"(    "resolutionText": "Res. DIAN 18764000000040 de 2025-06-01 del PL 1 al PL 5000",)",
    kNotaEncabezado,
    kNotaPie,
    // 12166 - 66 bag tax.
    R"(       "invoiceBaseTotal": 12100.00,)",
    R"(       "invoiceTaxExclusiveTotal": 12100.00,)",
    R"(       "invoiceTaxInclusiveTotal": 12785.00,)",
    R"(       "totalToPay": 12785,)",
    R"(       "allTaxTotals": [)",
    R"(         {)",
    R"(         "tax_id": 1,)",
    R"(         "tax_amount": 19.00,)",
    R"(         "percent": 19,)",
    R"(         "taxable_amount": 100.00)",
    R"(         },)",
    R"(         {)",
    R"(         "tax_id": 1,)",
    R"(         "tax_amount": 600.00,)",
    R"(         "percent": 5,)",
    R"(         "taxable_amount": 12000.00)",
    R"(         },)",
    R"(         {)",
    R"(      "tax_id": 10,)",
    R"(      "unit_measure_id": 94,)",
    R"(      "tax_amount": 66,)",
    R"(      "base_unit_measure": 1)",
    R"(      })",
    R"(         ])",
    "}",
};

// Builds the exact bytes expected for a whole document: the lines in Windows-1252 with CR LF
// between them and none after the last. The lines "{" and "}" give "{", CR LF, "}", and an empty
// list gives an empty text.
std::string unir(const std::vector<std::string>& lineas) {
    std::string r;
    for (const std::string& l : lineas) {
        // The break goes before each line except the first, which is recognized by the result
        // still being empty. That holds because both lists start with "{"; an empty first line
        // would lose its break.
        r += (r.empty() ? "" : "\r\n") + utf8_a_win1252(l);
    }
    return r;
}

using PlemsiDocumento = DocumentoPrueba;

// Two comparisons, each for its own purpose: the one by lines names the line that differs, the one
// of the whole text covers the line breaks. The totals follow from the lines: 18000 + 44500 + 6000
// = 68500, less the general discount of 5 % (3425), plus VAT of 3420 + 2000 = 5420, gives 70495 to
// pay. The first line is 4 x 5000 = 20000 less 10 %, so 18000, and 19 % of that is 3420.
TEST_F(PlemsiDocumento, Pl3001EveryLineAsTheTablesGiveIt) {
    // The argument is the FACT_ID of the row, not the invoice number: 50 is PL 3001 and 51 is PL
    // 3002.
    const DocumentoPlemsi d = construir("50");
    // Its ASSERT leaves only the helper, not this test, so after a difference the checks below
    // still run and the whole text is reported as well.
    comparar_lineas(d.cuerpo, kFactura3001);
    // Lines joined by CR LF, no line break after the closing brace.
    EXPECT_EQ(d.cuerpo, unir(kFactura3001));
    // Prefix and number are also handed over as plain text beside the body. The number is the
    // string "3001" here, while the JSON holds it without quotes.
    EXPECT_EQ(d.pref, "PL");
    EXPECT_EQ(d.numero, "3001");
    // The "ó" is one byte of the code page in the document.
    EXPECT_NE(d.cuerpo.find("Descripci\xF3n del descuento"), std::string::npos);

    // The parser accepts only UTF-8, so json_de converts the body first; the single byte checked
    // above would make the parse fail.
    const auto j = json_de(d.cuerpo);
    // Matching text says nothing about nesting. Counting the members after the parse shows that
    // the braces and commas written by hand really make three separate items.
    EXPECT_EQ(j["items"].size(), 3u);
    // Only the first item has a line discount, so only there does the allowance_charges list
    // exist. After the conversion the accent is UTF-8 again, as in the literal.
    EXPECT_EQ(j["items"][0]["allowance_charges"][0]["allowance_charge_reason"],
              "Descripción del descuento");
    // One entry for each withholding whose amount is not zero; this invoice has all three.
    EXPECT_EQ(j["allHoldingsTaxTotals"].size(), 3u);
    // What is left after the withholdings: 70495 - 1600 - 813 - 661.71 = 67420.29. Comparing
    // doubles for equality works because no arithmetic is done here: the parser and the compiler
    // both turn the same decimal text into the nearest double.
    EXPECT_EQ(j["finalTotalToPay"].get<double>(), 67420.29);
}

// Covers the branches that PL 3001 does not take. The lines add up to 0 + 12000 + 166 = 12166, of
// which 66 is the bag tax. VAT is 600 + 19 = 619, where the 19 is 19 % of the bag's price of 100,
// and 12100 + 619 + 66 = 12785. With no general discount to add back, invoiceTaxInclusiveTotal
// equals totalToPay, whereas in PL 3001 it is 3425 higher.
TEST_F(PlemsiDocumento, Pl3002EveryLineAsTheTablesGiveIt) {
    const DocumentoPlemsi d = construir("51");
    comparar_lineas(d.cuerpo, kFactura3002);
    // With no withholdings the document ends right after the tax list, so this comparison also
    // proves that no comma is left before the closing brace.
    EXPECT_EQ(d.cuerpo, unir(kFactura3002));

    const auto j = json_de(d.cuerpo);
    // Missing members are asked for with contains, because operator[] on a const JSON value
    // requires the key to exist.
    EXPECT_FALSE(j["customer"].contains("dv"));
    // The parse undoes JSON escapes only. "&amp;" is HTML encoding done before the text went into
    // the document, so it is still there in the parsed value.
    EXPECT_EQ(j["items"][1]["description"], "Café molido &amp; tostado 500 g");
    // Without withholdings the member is left out altogether, not written as an empty list.
    EXPECT_FALSE(j.contains("allHoldingsTaxTotals"));
}

// The host's regional settings do not reach the numbers: they stay JSON numbers.
class PlemsiDocumentoComaDecimal : public DocumentoPrueba {
protected:
    // Static because it is called to make the argument of the base constructor, when no part of
    // this object exists yet.
    static Ajustes con_coma() {
        Ajustes a;
        // Comma and point swap their usual roles in JSON. If these settings reached the document,
        // 661.71 would be written 661,71, and the comma would end the number and break the JSON.
        a.regional.separador_decimal = ',';
        a.regional.separador_miles = '.';
        return a;
    }
    // The settings pass through DocumentoPrueba, whose constructor still puts the invoices on
    // their fixed dates, so the same expected text applies.
    PlemsiDocumentoComaDecimal() : DocumentoPrueba(con_coma()) {}
};

TEST_F(PlemsiDocumentoComaDecimal, NumbersUseThePointWhateverTheHostUses) {
    // Expects the very text that the default settings give. PL 3001 suits this check because it
    // has values with decimals, such as 2.5, 9.66 and 67420.29, and amounts above a thousand, so
    // either separator would show up as a difference. The text needs no parse here, as the first
    // test already parses the same document.
    EXPECT_EQ(construir("50").cuerpo, unir(kFactura3001));
}

}  // namespace
}  // namespace fe::plemsi::prueba
