// The graphic representation as a reader sees it: the PDF's text read back with pdftotext, its
// pages counted with pdfinfo, its QR code decoded with zbarimg from a picture of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "report/contenido.h"
#include "report/formato.h"
#include "report/representacion.h"
#include "report/texto_qr.h"
#include "services/db/resultset.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/procesos.h"
#include "tests/support/ui_grabadora.h"

namespace fe::report {
namespace {

namespace fs = std::filesystem;
using prueba::citar_shell;

// Draws one invoice to a PDF and checks the result with command-line tools, so what is tested is
// the finished file. The fixture prepares the databases, dibujar takes the layout and the print
// rows through to the drawing, and texto and paginas read the file back. Progress events are
// recorded in ui_, so tests can also check what the window was told. Tests that need other data
// change the database before drawing.
const std::string kCufe(
    "4f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0"
    "0123456789abcdef0123456789abcdef");

// Lets a long value be found even when the page breaks it over several lines. The lambda takes
// unsigned char because isspace is undefined for negative values, which the bytes of accented
// UTF-8 letters can be.
std::string sin_espacios(std::string t) {
    t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c); }),
            t.end());
    return t;
}

class Pdf : public ::testing::Test {
protected:
    // The databases are created first, since the connection set up next works on them.
    Pdf() {
        prueba::crear_bases(dir_.ruta());
        prueba::compania_como_sysdba(base_, dir_.ruta());
    }

    // The amounts agree with invoice 30 as printed: 19,000 plus 1,900 of tax is 20,900. The CUFE
    // is the same one dibujar passes for the legend, so the page and the code can be checked
    // against one value.
    DatosQr qr() const {
        DatosQr d;
        d.NumFac = "HK501";
        d.FecFac = "2026-03-05";
        d.HorFac = "10:15:30-05:00";
        d.NitFac = "900555123";
        d.DocAdq = "900123456";
        d.ValFac = Monto::desde_entero(19000);
        d.ValIva = Monto::desde_entero(1900);
        d.ValTolFac = Monto::desde_entero(20900);
        d.CUFE = kCufe;
        d.url_consulta = "https://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey=";
        return d;
    }

    // Draws invoice 30 (HK 501) with the HK layout into archivo.
    void dibujar(const fs::path& archivo) {
        // ASSERT_TRUE can only be used in a function returning void, so the helper hands back
        // nothing and callers look at the file. Exceptions from the drawing pass through to the
        // test.
        const std::optional<Formato> f = leer_formato(base_, "HKP");
        ASSERT_TRUE(f);
        db::ResultSet filas;
        filas.abrir(base_, "SELECT * FROM impr_factura(30, 'N')");
        const ContenidoFactura c = leer_contenido(*f, filas, FormatoRegional{});
        dibujar_representacion(
            *f, c, Leyendas{"HK501", kCufe, "VEINTE MIL NOVECIENTOS PESOS  M/CTE", texto_qr(qr())},
            archivo, ui_);
    }

    // The text of a page (0: every page), UTF-8, in reading order.
    static std::string texto(const fs::path& pdf, int pagina = 0) {
        // Giving the same number as first and last page limits pdftotext to that page. The final
        // dash sends the text to standard output, where ejecutar collects it.
        std::string opciones = "-enc UTF-8";
        if (pagina > 0) {
            opciones += " -f " + std::to_string(pagina) + " -l " + std::to_string(pagina);
        }
        const prueba::Salida s =
            prueba::ejecutar("pdftotext " + opciones + " " + citar_shell(pdf.string()) + " -");
        EXPECT_EQ(s.estado, 0) << s.texto;
        return s.texto;
    }

    static int paginas(const fs::path& pdf) {
        const prueba::Salida s = prueba::ejecutar("pdfinfo " + citar_shell(pdf.string()));
        // The match points into s.texto, so s has to stay alive until the number has been
        // converted.
        std::smatch m;
        EXPECT_TRUE(std::regex_search(s.texto, m, std::regex("Pages:\\s+([0-9]+)"))) << s.texto;
        // Without a match the result is 0, since stoi would throw on an empty text; the failed
        // expectation above has already recorded the output.
        return m.empty() ? 0 : std::stoi(m[1]);
    }

    prueba::CarpetaTemporal dir_{"fe-pdf"};
    db::Conexion base_;
    prueba::UiGrabadora ui_;
};

TEST_F(Pdf, HoldsTheInvoicesTextsTheAmountInWordsAndTheCufe) {
    const fs::path pdf = dir_ / "FVHK501.PDF";
    dibujar(pdf);

    EXPECT_EQ(paginas(pdf), 1);
    const std::string t = texto(pdf);
    for (const char* esperado :
         {"FACTURA ELECTRÓNICA DE VENTA", "Prefijo: HK", "Número: 501",
          "Cliente: Ferretería La Española S.A.S.", "NIT: 900123456", "Descripción",
          "Taladro percutor 1/2 pulgada 750 W", "Leche entera 1 L", "Subtotal: 19,000.00",
          "IVA: 1,900.00", "Total factura: 20,900.00", "Total a pagar: 20,900.00",
          "Son: VEINTE MIL NOVECIENTOS PESOS M/CTE", "Página 1 de 1",
          "Representación gráfica de la factura electrónica de venta HK501"}) {
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    }
    // The CUFE has 96 characters and may be broken over lines, so it is searched for with the
    // whitespace removed.
    EXPECT_NE(sin_espacios(t).find("CUFE:" + kCufe), std::string::npos) << t;
    // No temporary file may be left beside the finished PDF.
    EXPECT_FALSE(fs::exists(dir_ / "FVHK501.PDF.tmp"));
    // Helvetica, which the layout names, is drawn with its metric twin (installed by setup.sh),
    // embedded: the texts fit where the layout measured them.
    const prueba::Salida fuentes = prueba::ejecutar("pdffonts " + citar_shell(pdf.string()));
    EXPECT_NE(fuentes.texto.find("LiberationSans-Bold"), std::string::npos) << fuentes.texto;
    EXPECT_EQ(fuentes.texto.find("DejaVu"), std::string::npos) << fuentes.texto;

    // The window said which page was being drawn, then hid the panel.
    EXPECT_EQ(ui_.eventos,
              (std::vector<std::string>{"progress:Estado: generando la representaci\xF3n gr\xE1"
                                        "fica de la factura HK501, p\xE1gina 1 de 1",
                                        "hide_progress:"}));
}

TEST_F(Pdf, TheQrCodeDecodesToTheQrText) {
    const fs::path pdf = dir_ / "FVHK501.PDF";
    dibujar(pdf);
    // pdftoppm adds the .png extension to the name it is given, which is why pagina is passed here
    // and pagina.png is read next.
    const prueba::Salida imagen =
        prueba::ejecutar("pdftoppm -r 150 -f 1 -l 1 -singlefile -png " + citar_shell(pdf.string()) +
                         " " + citar_shell((dir_ / "pagina").string()));
    ASSERT_EQ(imagen.estado, 0) << imagen.texto;
    const prueba::Salida qr =
        prueba::ejecutar("zbarimg -q --raw --nodbus " +
                         citar_shell((dir_ / "pagina.png").string()) + " 2>/dev/null");
    ASSERT_EQ(qr.estado, 0) << qr.texto;
    // zbarimg ends the decoded text with a newline. The local result hides the fixture's method of
    // the same name, hence this->.
    EXPECT_EQ(qr.texto, texto_qr(this->qr()) + "\n");
    EXPECT_NE(qr.texto.find("documentkey=" + kCufe), std::string::npos);
}

TEST_F(Pdf, ALongInvoiceTakesSeveralPagesEachWithItsHeading) {
    // 58 more lines: 60 in all, 20 to a page.
    for (int item = 3; item <= 60; ++item) {
        char descripcion[48];
        // Three digits keep the descriptions equally long, so the text for one item is never found
        // inside that of another.
        std::snprintf(descripcion, sizeof descripcion, "Linea de prueba %03d", item);
        base_.ejecutar(
            "INSERT INTO FACTURAS_DETALLE (FACT_ID, FADE_ITEM, ARTI_COD, FADE_DESCRIPCION, "
            "FADE_CANT, FADE_PRUNIT, FADE_TIVA, FADE_TOTAL) VALUES (30, ?, 'LEC-1L', ?, 1, 3000, "
            "0, 3000)",
            {db::entero(item), db::texto(descripcion)});
    }
    const fs::path pdf = dir_ / "largo.pdf";
    dibujar(pdf);

    ASSERT_EQ(paginas(pdf), 3);
    for (int n = 1; n <= 3; ++n) {
        const std::string t = texto(pdf, n);
        SCOPED_TRACE("page " + std::to_string(n) + "\n" + t);
        EXPECT_NE(t.find("FACTURA ELECTRÓNICA DE VENTA"), std::string::npos);
        EXPECT_NE(t.find("Cliente: Ferretería La Española S.A.S."), std::string::npos);
        EXPECT_NE(t.find("Descripción"), std::string::npos);
        EXPECT_NE(t.find("Página " + std::to_string(n) + " de 3"), std::string::npos);
        EXPECT_NE(sin_espacios(t).find("CUFE:" + kCufe), std::string::npos);
        EXPECT_NE(t.find("Son: VEINTE MIL"), std::string::npos);
        // The footer closes the table on the last page only.
        EXPECT_EQ(t.find("Total factura:") != std::string::npos, n == 3);
        // Rows 20 (n - 1) + 1 to 20 n.
        for (int item = 20 * (n - 1) + 1; item <= 20 * n; ++item) {
            // Items 1 and 2 are the fixture's own lines, with other descriptions. For page 2 the
            // loop runs from 21 to 40.
            if (item <= 2) {
                continue;
            }
            char descripcion[48];
            std::snprintf(descripcion, sizeof descripcion, "Linea de prueba %03d", item);
            EXPECT_NE(t.find(descripcion), std::string::npos) << descripcion;
        }
    }
    EXPECT_NE(texto(pdf, 1).find("Taladro percutor"), std::string::npos);
    // Item 20 is the last row of page 1; finding it here would mean a row was repeated across the
    // break.
    EXPECT_EQ(texto(pdf, 2).find("Linea de prueba 020"), std::string::npos);
    EXPECT_EQ(std::count(ui_.eventos.begin(), ui_.eventos.end(), "hide_progress:"), 1);
    // Three progress messages, one per page, and the single hide at the end.
    EXPECT_EQ(ui_.eventos.size(), 4u);
}

TEST_F(Pdf, ADescriptionWiderThanItsColumnWrapsInsteadOfBeingCut) {
    base_.ejecutar(
        "UPDATE FACTURAS_DETALLE SET FADE_DESCRIPCION = ? WHERE FACT_ID = 30 AND "
        "FADE_ITEM = 1",
        {db::texto("Taladro percutor profesional de media pulgada con maletin, "
                   "brocas surtidas y garantia extendida de dos anos")});
    const fs::path pdf = dir_ / "FVHK501.PDF";
    dibujar(pdf);
    // Wrapping can break the phrase anywhere between words, so the spaces and line ends are taken
    // out before looking for its last words.
    const std::string t = sin_espacios(texto(pdf));
    EXPECT_NE(t.find("garantiaextendidadedosanos"), std::string::npos) << t;
    // The row after the taller one must still be drawn.
    EXPECT_NE(t.find("Lecheentera1L"), std::string::npos) << t;
}

TEST_F(Pdf, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    // The parent folder does not exist, so the file cannot be created.
    const fs::path pdf = dir_ / "no-existe" / "FVHK501.PDF";
    try {
        dibujar(pdf);
        // Reached only if nothing was thrown. try and catch are used so that the message can be
        // examined too.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // rfind from position 0 tests only the start of the message, leaving room for a reason
        // after the path.
        EXPECT_EQ(std::string(e.what()).rfind("no se pudo crear el archivo " + pdf.string(), 0), 0u)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(dir_ / "no-existe"));
    EXPECT_EQ(ui_.eventos, std::vector<std::string>{});  // nothing was drawn
}

TEST_F(Pdf, ALayoutWithoutAPageSizeIsAnError) {
    // Only the height is set to zero; the width keeps its value, so one missing dimension is
    // enough for the error.
    base_.ejecutar("UPDATE FORMATOS SET FORM_ALTO = 0 WHERE PREF_PRE = 'HKP'");
    const fs::path pdf = dir_ / "FVHK501.PDF";
    try {
        dibujar(pdf);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message has to name the layout, so that whoever reads it knows which one to correct.
        EXPECT_NE(std::string(e.what()).find("HKP"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace fe::report
