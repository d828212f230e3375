// The authority's QR text and its encoding.
#include <gtest/gtest.h>

#include "report/codigo_qr.h"
#include "report/texto_qr.h"

namespace fe::report {
namespace {

// Amounts are built both from whole units and from ten-thousandths, so the expected text covers
// plain values as well as rounding to two decimals.
DatosQr datos() {
    DatosQr d;
    d.NumFac = "HK501";
    d.FecFac = "2026-03-05";
    d.HorFac = "10:15:30-05:00";
    d.NitFac = "900555123";
    d.DocAdq = "900123456";
    d.ValFac = Monto::desde_entero(19000);
    d.ValIva = Monto::desde_entero(1900);
    d.ValOtroIm = Monto::desde_diezmilesimas(15);  // 0.0015 rounds to 0.00
    // 209000050 ten-thousandths is 20900.0050, exactly half a cent over, and the expected 20900.01
    // pins that a half rounds up.
    d.ValTolFac = Monto::desde_diezmilesimas(209000050);
    d.CUFE = "ab12";
    d.url_consulta = "https://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey=";
    return d;
}

TEST(TextoQr, OneLinePerValueThenTheLookupAddress) {
    EXPECT_EQ(texto_qr(datos()),
              "NumFac: HK501\n"
              "FecFac: 2026-03-05\n"
              "HorFac: 10:15:30-05:00\n"
              "NitFac: 900555123\n"
              "DocAdq: 900123456\n"
              "ValFac: 19000.00\n"
              "ValIva: 1900.00\n"
              "ValOtroIm: 0.00\n"
              "ValTolFac: 20900.01\n"
              "CUFE: ab12\n"
              "https://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey=ab12");
}

TEST(TextoQr, StaysAsciiAndOneValuePerLine) {
    DatosQr d = datos();
    // CR and LF each turn into one space, hence the two spaces expected below; a line break kept
    // here would let a value add a second ValTolFac line.
    d.DocAdq = "79876543\r\nValTolFac: 1";
    d.NitFac = "Peña";
    const std::string t = texto_qr(d);
    EXPECT_NE(t.find("DocAdq: 79876543  ValTolFac: 1\n"), std::string::npos) << t;
    EXPECT_NE(t.find("NitFac: Pe??a\n"), std::string::npos) << t;  // UTF-8 ñ: two bytes
    // Plain char may be signed, so without the cast a byte such as 0xC3 would compare as negative
    // and pass.
    for (const char c : t) {
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    }
}

TEST(CodigoQr, EncodesInTheSmallestVersionThatHoldsTheText) {
    const MatrizQr corto = codificar_qr("HK501");
    EXPECT_EQ(corto.lado, 21);  // version 1
    // The text ends in the code ab12, so the 96 letters lengthen that code to 100 characters, far
    // more than version 1 can hold.
    const MatrizQr largo = codificar_qr(texto_qr(datos()) + std::string(96, 'f'));
    EXPECT_GT(largo.lado, 21);
    EXPECT_EQ((largo.lado - 17) % 4, 0);  // a QR side is 4 * version + 17
    EXPECT_EQ(largo.modulos.size(), static_cast<std::size_t>(largo.lado * largo.lado));
    // The finder pattern's corner module is dark, the one inside its white ring is light.
    EXPECT_TRUE(largo.oscuro(0, 0));
    EXPECT_FALSE(largo.oscuro(1, 1));
    // Even version 40, the largest, holds under 3000 bytes, so 8000 must raise an error and not
    // give a truncated symbol.
    EXPECT_THROW(codificar_qr(std::string(8000, 'x')), std::runtime_error);
}

}  // namespace
}  // namespace fe::report
