// The attachment step after an accepted HKA invoice, in the real send run: the graphic
// representation drawn from the fixture's layout and the note files of HK 501 (two note rows,
// only the second with a file), sent through EnviarArchivo of the simulator library, as it
// recorded the calls; the files written and deleted, FACT_REPGRA and the error lines; and the
// attachments an earlier run left owed in the CUFE journal, sent by the next run.
#include <gtest/gtest.h>

#include <optional>

#include "run/diario.h"
#include "services/db/resultset.h"
#include "services/rutas.h"
#include "tests/hka/prueba_hka.h"
#include "tests/support/procesos.h"

namespace fe::hka::prueba {
namespace {

namespace fs = std::filesystem;
using fe::prueba::citar_shell;
using fe::prueba::leer_archivo;

// Checks what goes out as attachments, and what is left on disk and in the database, around a run
// for invoice HK 501. A test sets the configuration keys and, if needed, scripts the simulator or
// alters rows; it then runs the send and compares the recorded EnviarArchivo argument lists with
// ones built by grafica() and nota(). Because whole lists are compared, one check covers the
// number of calls, their order and their arguments. Keys, script and rows must be in place before
// the run starts. Recorded calls add up across the runs of one test, so a second run is judged by
// what it adds.
constexpr const char* kUrlAdjuntos = "https://127.0.0.1:1/ws/adjuntos/Service.svc";
// A recognisable old value for FACT_REPGRA. With it repgra() can tell three outcomes apart: column
// untouched (this text), emptied (null) and refilled (the bytes of the new PDF).
const std::string kRepgraViejo = "representacion anterior";

// Fixture that gives each test an install folder, the old representation in the database and two
// decoy files beside the program. Two files are called FVHK501.PDF: the decoy in
// carpeta_programa(), which a run may delete, and the drawn one at pdf(), which stays.
class Adjuntos : public CanalHkaPrueba {
protected:
    Adjuntos() {
        // The drawn PDF is written here. The folder has to exist beforehand: the last test removes
        // it precisely to make the drawing fail.
        fs::create_directories(instalacion());
        // This number comes back as NitFac in the QR text that the representation test decodes.
        sesion_.nit_compania = "900555123";
        ejecutar("UPDATE FACTURAS SET FACT_REPGRA = ? WHERE FACT_ID = 30",
                 {db::Bytes{std::vector<unsigned char>(kRepgraViejo.begin(), kRepgraViejo.end())}});
        // What an accepted attachment deletes beside the program.
        fe::prueba::escribir_archivo(carpeta_programa() / "acta.pdf", "nota");
        fe::prueba::escribir_archivo(carpeta_programa() / "FVHK501.PDF", "representacion");
    }
    // The error_code overload matters here: a destructor is noexcept by default, so an exception
    // from fs::remove would end the whole test program. A file the run already deleted is no
    // error.
    ~Adjuntos() override {
        std::error_code ec;
        fs::remove(carpeta_programa() / "acta.pdf", ec);
        fs::remove(carpeta_programa() / "FVHK501.PDF", ec);
    }

    // Sets the four keys a run reads. The value is stored as given, so a test can pass "si" to
    // show that lower case does not count as "SI". Notes need both anexar and enviar; guardar
    // matters only along with generar.
    void claves(const char* anexar, const char* enviar, const char* generar,
                const char* guardar = "NO") {
        configurar("ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA", anexar);
        configurar("ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA", enviar);
        configurar("GENERAR REPRESENTACION GRAFICA PERSONALIZADA", generar);
        configurar("GUARDAR REPRESENTACION GRAFICA EN BASE DE DATOS", guardar);
    }

    fs::path instalacion() const { return dir_ / "erp"; }
    fs::path adjuntos() const { return carpeta_usuario("1") / "adjuntos"; }
    fs::path respuesta() const { return adjuntos() / "hkafact21fresult.txt"; }
    fs::path pdf() const { return instalacion() / "FVHK501.PDF"; }

    // Reads field 0 with no null check, so the query should pick out one row with a value.
    // repgra() does its own reading because there null is a meaningful result.
    std::string consulta(const std::string& sql) {
        db::ResultSet r;
        r.abrir(servicios_->conexiones.compania, sql);
        return r.campo(0).texto();
    }
    // Expected addresses are read from the same row the fixture loads, so the argument lists
    // follow the fixture data instead of repeating a literal.
    std::string email() {
        return consulta("SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = '900123456'");
    }
    std::string archivo_acta() {
        return consulta("SELECT NODO_ARCHIVO FROM NOTAS_DOCUMENTO WHERE NODO_ID = 2");
    }
    std::optional<std::string> repgra() {
        db::ResultSet r;
        r.abrir(servicios_->conexiones.compania,
                "SELECT FACT_REPGRA FROM FACTURAS WHERE FACT_ID = 30");
        if (r.campo(0).es_nulo()) {
            return std::nullopt;
        }
        return r.campo(0).texto();
    }

    // The EnviarArchivo calls, in order, with the number the simulator gave each.
    std::vector<std::pair<int, LlamadaGrabada>> archivos() const {
        std::vector<std::pair<int, LlamadaGrabada>> r;
        const std::vector<LlamadaGrabada> todas = llamadas();
        for (std::size_t i = 0; i < todas.size(); ++i) {
            // Runs over every recorded call, the invoice's own included, so each test that looks
            // at its attachments also checks this integer. The check is non-fatal and the list is
            // still built.
            EXPECT_EQ(todas[i].entero, 1);
            if (todas[i].funcion == "EnviarArchivo") {
                // The number counts all calls from 1, not just attachments. When the run also
                // sends the invoice, that is call 1 and the first attachment is call 2, which
                // recibido() looks up as adjunto-000002.bin.
                r.emplace_back(static_cast<int>(i) + 1, todas[i]);
            }
        }
        return r;
    }
    std::vector<std::vector<std::string>> textos_archivos() const {
        std::vector<std::vector<std::string>> r;
        for (const auto& [n, l] : archivos()) {
            r.push_back(l.textos);
        }
        return r;
    }
    // What the simulator received as the file of call n.
    std::string recibido(int n) const {
        char nombre[32];
        // The name must match the simulator's six-digit zero padding. The buffer has room to
        // spare: 8 characters of prefix, at most 11 for an int, 4 of extension and the terminator
        // make 24 of 32.
        std::snprintf(nombre, sizeof nombre, "adjunto-%06d.bin", n);
        return leer_archivo(dir_ / "grabacion" / nombre);
    }

    // The ten strings of the representation's call, in argument order. Position 5 is the caller's
    // "ultimo" mark, position 8 is "1" here and "2" in nota(), and position 10 is the full path of
    // the file. The e-mail is queried at the moment of the call, so the database must still be
    // open.
    std::vector<std::string> grafica(const std::string& ultimo) {
        return {kUrlAdjuntos, "hka-empresa", "hka-clave", "HK501", ultimo,
                "PDF",        "FVHK501",     "1",         email(), pdf().string()};
    }
    // Name and file are separate parameters because they can differ: the same acta.pdf on disk is
    // announced as "acta" when no representation was asked for and as "acta.pdf" when one was.
    std::vector<std::string> nota(const std::string& ultimo, const std::string& nombre,
                                  const std::string& archivo) {
        return {kUrlAdjuntos, "hka-empresa", "hka-clave", "HK501", ultimo,
                "PDF",        nombre,        "2",         email(), (adjuntos() / archivo).string()};
    }

    fs::path diario() const { return instalacion() / "DIARIOCUFE.TXT"; }
    // What a program killed right after HK 501's update leaves: the invoice holds its code, its
    // result files are still in the per-user folder, and the journal line written before the
    // update keeps them and the attachments owed (marks: R the representation, N the note; done
    // in lower case).
    void dejar_501_tras_la_actualizacion(const std::string& marcas) {
        // The invoice must already hold a code here. That is what makes the next run treat it as
        // sent and go to the journal for the rest, instead of sending it again.
        ejecutar(
            "UPDATE FACTURAS SET FACT_CUFE = 'CUFE-ANTERIOR', FACT_IMPLICA = 'N' WHERE "
            "FACT_ID = 30",
            {});
        fs::create_directories(carpeta_usuario("1"));
        fe::prueba::escribir_archivo(carpeta_usuario("1") / "HK501.txt", "0|200|HK501|...");
        fe::prueba::escribir_archivo(carpeta_usuario("1") / "HK501_QR.txt", "CUFE: ...");
        // Journal paths are relative to the program's folder and use backslashes, while the files
        // above are created through fs::path. Both must name the same folder, or the run would not
        // find the result files it has to remove.
        const std::string carpeta = "1\\" + usuario_unico_ + "\\";
        // One line with fields split by "|". The two result files share a field, each with a
        // leading P and %1F between them; the last two fields are the representation's name and
        // the marks. With marks "RN" the line ends in "|FVHK501|RN".
        fe::prueba::escribir_archivo(
            diario(), "2026/01/02 03:04:05|30|HK|501|HKA|CUFE-ANTERIOR|S|2026-01-02_03:04:05|S||P" +
                          carpeta + "HK501.txt%1FP" + carpeta + "HK501_QR.txt|FVHK501|" + marcas +
                          "\r\n");
    }

    // The final "-" makes pdftotext print to standard output. The text comes back as UTF-8, so
    // what is searched in it is written in UTF-8, unlike the error lines and messages, which hold
    // single-byte accents such as \xF3. A failing exit status is reported but the text is still
    // returned.
    static std::string texto_pdf(const fs::path& archivo) {
        const fe::prueba::Salida s =
            fe::prueba::ejecutar("pdftotext -enc UTF-8 " + citar_shell(archivo.string()) + " -");
        EXPECT_EQ(s.estado, 0) << s.texto;
        return s.texto;
    }
};

// Each combination of the three keys (and the store key).
struct CasoClaves {
    // Also becomes the test's name suffix, so it must be unique in the list and made of letters
    // and digits.
    const char* nombre;
    const char* anexar;
    const char* enviar;
    const char* generar;
    const char* guardar;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// a dump of the struct's bytes.
void PrintTo(const CasoClaves& c, std::ostream* os) {
    *os << c.nombre;
}

class Claves : public Adjuntos, public ::testing::WithParamInterface<CasoClaves> {};

TEST_P(Claves, SendWhatTheKeysAskInOrder) {
    const CasoClaves& c = GetParam();
    // The comparison is exact, as the run's is expected to be: in ClaveEnMinusculas, generar is
    // "si", so the test expects the note and no representation.
    const bool notas = std::string(c.anexar) == "SI" && std::string(c.enviar) == "SI";
    const bool grafica_pedida = std::string(c.generar) == "SI";
    claves(c.anexar, c.enviar, c.generar, c.guardar);

    enviar_501();

    EXPECT_FALSE(estado(30).cufe.empty());
    EXPECT_EQ(errores(), std::vector<std::string>{});
    std::vector<std::vector<std::string>> esperadas;
    if (grafica_pedida) {
        // Position 5 "0": the invoice has a note file, whether or not it follows.
        esperadas.push_back(grafica("0"));
    }
    if (notas) {
        // Two note rows, one file: the file handled is not the last row, position 5 stays "0".
        esperadas.push_back(grafica_pedida ? nota("0", "acta.pdf", "acta.pdf")
                                           : nota("0", "acta", "acta.pdf"));
    }
    EXPECT_EQ(textos_archivos(), esperadas);

    // The note file stays in the attachments folder; the one of its name beside the program goes.
    EXPECT_EQ(fs::exists(adjuntos() / "acta.pdf"), notas);
    if (notas) {
        EXPECT_EQ(leer_archivo(adjuntos() / "acta.pdf"), archivo_acta());
        // The note is the last call and the representation the first, so back() and front() pick
        // the right one whether one or both were sent.
        EXPECT_EQ(recibido(archivos().back().first), archivo_acta());
    }
    // The two decoys show which attachments were accepted: each goes when its own attachment went,
    // and stays when its keys did not ask for it.
    EXPECT_EQ(fs::exists(carpeta_programa() / "acta.pdf"), !notas);
    EXPECT_EQ(fs::exists(carpeta_programa() / "FVHK501.PDF"), !grafica_pedida);

    // The graphic representation stays in INSTALL; the component received it whole.
    EXPECT_EQ(fs::exists(pdf()), grafica_pedida);
    if (grafica_pedida) {
        EXPECT_EQ(recibido(archivos().front().first), leer_archivo(pdf()));
    }
    // An accepted graphic representation deletes the answer; a note's answer stays.
    EXPECT_EQ(fs::exists(respuesta()), notas);
    if (notas) {
        EXPECT_EQ(leer_archivo(respuesta()), "0|200|Adjunto recibido\r\n");
    }

    // FACT_REPGRA: emptied when a representation is drawn, filled when the store key asks.
    if (!grafica_pedida) {
        // The cases Ninguna and ClaveEnMinusculas have the store key at "SI" and still expect the
        // old value: without a drawn representation that key changes nothing.
        EXPECT_EQ(repgra(), kRepgraViejo);
    } else if (std::string(c.guardar) == "SI") {
        EXPECT_EQ(repgra(), leer_archivo(pdf()));
    } else {
        EXPECT_EQ(repgra(), std::nullopt);
    }
}

// The first eight cases are the full set of 2 x 2 x 2 combinations of the first three keys. The
// last two add the store key and the lower-case value.
INSTANTIATE_TEST_SUITE_P(
    Casos, Claves,
    ::testing::Values(CasoClaves{"Ninguna", "NO", "NO", "NO", "SI"},
                      CasoClaves{"SoloAnexar", "SI", "NO", "NO", "NO"},
                      CasoClaves{"SoloEnviarNotas", "NO", "SI", "NO", "NO"},
                      CasoClaves{"Notas", "SI", "SI", "NO", "NO"},
                      CasoClaves{"Representacion", "NO", "NO", "SI", "NO"},
                      CasoClaves{"RepresentacionYAnexar", "SI", "NO", "SI", "NO"},
                      CasoClaves{"RepresentacionYEnviarNotas", "NO", "SI", "SI", "NO"},
                      CasoClaves{"Todas", "SI", "SI", "SI", "NO"},
                      CasoClaves{"TodasGuardando", "SI", "SI", "SI", "SI"},
                      CasoClaves{"ClaveEnMinusculas", "SI", "SI", "si", "SI"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A program killed between HK 501's update and its attachments: the next run sends what is still
// owed, once, before anything else and without sending the invoice again, says so, and settles the
// journal entry with the result files. With nothing owed, only the files go.
struct CasoDebidos {
    const char* nombre;
    const char* marcas;
    bool grafica;  // the representation goes
    bool nota;     // the note goes
    // Null means that the run must report nothing, which is the case when nothing was owed.
    const char* mensaje;
};

void PrintTo(const CasoDebidos& c, std::ostream* os) {
    *os << c.nombre;
}

class Debidos : public Adjuntos, public ::testing::WithParamInterface<CasoDebidos> {};

TEST_P(Debidos, TheNextRunSendsThemOnceAndSettlesTheEntry) {
    const CasoDebidos& c = GetParam();
    // All keys ask for attachments, so what is left out in a case is left out because of the
    // journal's marks, not the configuration.
    claves("SI", "SI", "SI");
    dejar_501_tras_la_actualizacion(c.marcas);

    enviar_501();

    std::vector<std::vector<std::string>> esperadas;
    if (c.grafica) {
        esperadas.push_back(grafica("0"));
    }
    if (c.nota) {
        esperadas.push_back(nota("0", "acta.pdf", "acta.pdf"));
    }
    EXPECT_EQ(textos_archivos(), esperadas);
    // Counts every kind of call. If it equals the number of expected attachments, there is no room
    // for a call that sends the invoice.
    EXPECT_EQ(llamadas().size(), esperadas.size()) << "the invoice was sent again";
    EXPECT_EQ(estado(30).cufe, "CUFE-ANTERIOR");
    if (c.grafica) {
        // The setup leaves no PDF in the install folder, so this one was drawn by the present run,
        // and it must carry the code already stored.
        EXPECT_NE(texto_pdf(pdf()).find("CUFE: CUFE-ANTERIOR"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(carpeta_usuario("1") / "HK501.txt"));
    EXPECT_FALSE(fs::exists(carpeta_usuario("1") / "HK501_QR.txt"));
    EXPECT_TRUE(DiarioCufe(diario()).leer().empty());
    EXPECT_EQ(errores(), std::vector<std::string>{});
    const std::vector<std::string> m = mensajes();
    if (c.mensaje != nullptr) {
        EXPECT_EQ(m, std::vector<std::string>{c.mensaje});
    } else {
        // m.front() is evaluated only when the check fails, that is, when there is a first
        // message, so an empty list is no problem here.
        EXPECT_TRUE(m.empty()) << m.front();
    }

    // The record still holds the first run's calls; an unchanged total shows that the settled
    // entry gives rise to no further attachment.
    enviar_501();
    EXPECT_EQ(textos_archivos().size(), esperadas.size()) << "sent twice";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Debidos,
    ::testing::Values(CasoDebidos{"Todos", "RN", true, true,
                                  "HK501: adjuntos pendientes de un env\xEDo anterior enviados: "
                                  "FVHK501.PDF, acta.pdf"},
                      CasoDebidos{"SoloLaNota", "rN", false, true,
                                  "HK501: adjuntos pendientes de un env\xEDo anterior enviados: "
                                  "acta.pdf"},
                      CasoDebidos{"Ninguno", "rn", false, false, nullptr},
                      CasoDebidos{"SinAdjuntos", "", false, false, nullptr}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A stop during the representation's call: the call is cut, and it and the note stay owed in the
// journal; the next run sends both (the representation again: its first call may have reached the
// provider before the cut).
TEST_F(Adjuntos, AStopDuringAnAttachmentLeavesTheRestOwedForTheNextRun) {
    // The call may last 60 seconds but a stop waits just 1, so it is the stop that cuts the call
    // and not the time-out.
    ajustes(FE_SIMULADOR_HKA, 60, 1);
    claves("SI", "SI", "SI");
    // "adjunto.1" scripts the first attachment alone; plain "adjunto", used further down, applies
    // to both.
    control("adjunto.1=cuelga\n");

    enviar(30, 30, [this](Envio& envio) {
        // The stop is requested once the call has been recorded. Earlier, it could end the run
        // before the representation was under way and the test would cover another case.
        EXPECT_TRUE(esperar_llamadas("EnviarArchivo", 1, std::chrono::seconds(60)));
        envio.pedir_parada();
    });

    const std::string cufe = estado(30).cufe;
    EXPECT_EQ(cufe.size(), 96u);
    const std::vector<std::string> e = errores();
    ASSERT_EQ(e.size(), 2u);
    // rfind with position 0 compares at the start only, so this is a prefix test. The literal is
    // split after \xE1 because the "f" that follows is a hexadecimal digit and would be read as
    // part of the escape.
    EXPECT_EQ(e[0].rfind("Error enviando la representaci\xF3n gr\xE1"
                         "fica personalizada factura HK501: el programa se detiene: la llamada a "
                         "EnviarArchivo",
                         0),
              0u)
        << e[0];
    EXPECT_NE(e[0].find("; el adjunto queda pendiente para el pr\xF3ximo env\xEDo"),
              std::string::npos)
        << e[0];
    EXPECT_EQ(e[1],
              "Los adjuntos que faltan de la factura HK501 se env\xED"
              "an en el pr\xF3ximo env\xEDo");
    const std::vector<EntradaDiario> abiertas = DiarioCufe(diario()).leer();
    ASSERT_EQ(abiertas.size(), 1u);
    EXPECT_EQ(abiertas[0].codigo.cufe, cufe);
    // Both marks are still in upper case: a call that was cut does not count as done, even though
    // the simulator had recorded it.
    EXPECT_EQ(abiertas[0].seguimiento.adjuntos, "RN");

    // The script must be cleared first, or the next run's representation could hang again.
    control("");
    ajustes(FE_SIMULADOR_HKA, 60, 10);
    enviar_501();

    EXPECT_EQ(textos_archivos(),
              (std::vector<std::vector<std::string>>{grafica("0"), grafica("0"),
                                                     nota("0", "acta.pdf", "acta.pdf")}));
    // One call for the invoice and three for attachments: the cut representation, its repetition
    // and the note. A fifth would mean the invoice had gone out twice.
    EXPECT_EQ(llamadas().size(), 4u);
    EXPECT_TRUE(DiarioCufe(diario()).leer().empty());
    EXPECT_EQ(estado(30).cufe, cufe);
}

TEST_F(Adjuntos, TheRepresentationCarriesTheStoredCufeTheAmountInWordsAndItsQrCode) {
    claves("NO", "NO", "SI");
    enviar_501();

    const std::string cufe = estado(30).cufe;
    ASSERT_EQ(cufe.size(), 96u);
    const std::string t = texto_pdf(pdf());
    // The printed total is the sum that the QR code gives in parts: 19000.00 plus 1900.00 of tax
    // plus 0.00 of other taxes makes 20900.00, which is also the amount in words.
    for (const std::string& esperado :
         {std::string("Número: 501"), std::string("Cliente: Ferretería La Española S.A.S."),
          std::string("Taladro percutor 1/2 pulgada 750 W"), std::string("Leche entera 1 L"),
          std::string("Total factura: 20,900.00"),
          std::string("Son: VEINTE MIL NOVECIENTOS PESOS M/CTE"), "CUFE: " + cufe}) {
        EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    }

    // -singlefile makes pdftoppm write exactly pagina.png, with no page number in the name; the
    // zbarimg command below depends on that.
    ASSERT_EQ(
        fe::prueba::ejecutar("pdftoppm -r 150 -singlefile -png " + citar_shell(pdf().string()) +
                             " " + citar_shell((dir_ / "pagina").string()))
            .estado,
        0);
    const fe::prueba::Salida qr =
        fe::prueba::ejecutar("zbarimg -q --raw --nodbus " +
                             citar_shell((dir_ / "pagina.png").string()) + " 2>/dev/null");
    ASSERT_EQ(qr.estado, 0) << qr.texto;
    // The text is checked in pieces because the invoice date and time come right after this prefix
    // and are not compared.
    EXPECT_EQ(qr.texto.rfind("NumFac: HK501\nFecFac: ", 0), 0u) << qr.texto;
    for (const std::string& esperado :
         {std::string("\nNitFac: 900555123\nDocAdq: 900123456\nValFac: 19000.00\nValIva: "
                      "1900.00\nValOtroIm: 0.00\nValTolFac: 20900.00\n"),
          "\nCUFE: " + cufe +
              "\nhttps://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey=" + cufe + "\n"}) {
        EXPECT_NE(qr.texto.find(esperado), std::string::npos) << qr.texto;
    }
    // The window said a page was being drawn.
    EXPECT_NE(std::find(ui_.eventos.begin(), ui_.eventos.end(),
                        "progress:Estado: generando la representaci\xF3n gr\xE1"
                        "fica de la factura HK501, p\xE1gina 1 de 1"),
              ui_.eventos.end());
    EXPECT_FALSE(ui_.progreso_visible);
}

TEST_F(Adjuntos, TwoNoteFilesMarkTheLastOneInTheFirstPass) {
    // The first note row had no file, so it borrows the second row's. Its name already ends in
    // .PDF to show what happens to a name with an extension.
    ejecutar(
        "UPDATE NOTAS_DOCUMENTO SET NODO_RESUMEN = 'factura.PDF', NODO_ARCHIVO = "
        "(SELECT NODO_ARCHIVO FROM NOTAS_DOCUMENTO WHERE NODO_ID = 2) WHERE NODO_ID = 1",
        {});
    claves("SI", "SI", "NO");
    enviar_501();

    // ".pdf" is added to the file on disk even after ".PDF", while the name sent stays as stored.
    // With a file in both rows, the second one handled is the last row and gets "1" in position 5,
    // unlike the single-file cases.
    EXPECT_EQ(textos_archivos(),
              (std::vector<std::vector<std::string>>{nota("0", "factura.PDF", "factura.PDF.pdf"),
                                                     nota("1", "acta", "acta.pdf")}));
    EXPECT_EQ(errores(), std::vector<std::string>{});
}

TEST_F(Adjuntos, ForeignCurrencyTakesTheExtrLayout) {
    ejecutar("UPDATE FACTURAS SET FACT_TRM = 4000 WHERE FACT_ID = 30", {});
    // Only the EXTR layout's title is changed, so the title found in the PDF tells which layout
    // was drawn.
    ejecutar(
        "UPDATE FORMATO_DATOS SET DAFO_TITULO = 'FACTURA DE EXPORTACION' WHERE PREF_PRE = "
        "'EXTR' AND DAFO_ID = 1",
        {});
    claves("NO", "NO", "SI");
    enviar_501();

    const std::string t = texto_pdf(pdf());
    EXPECT_NE(t.find("FACTURA DE EXPORTACION"), std::string::npos) << t;
    EXPECT_EQ(t.find("FACTURA ELECTRÓNICA DE VENTA"), std::string::npos) << t;
    EXPECT_EQ(textos_archivos(), std::vector<std::vector<std::string>>{grafica("0")});
}

TEST_F(Adjuntos, WithoutALayoutRowNothingIsSentAndNothingSaid) {
    // No FORMATOS row names HK in form_preffe: the prefix itself, HK, has no layout.
    ejecutar("UPDATE FORMATOS SET FORM_PREFFE = NULL", {});
    claves("SI", "SI", "SI", "SI");
    enviar_501();

    EXPECT_FALSE(estado(30).cufe.empty());
    EXPECT_EQ(textos_archivos(), std::vector<std::vector<std::string>>{});
    EXPECT_EQ(errores(), std::vector<std::string>{});
    // The column is emptied although no layout was found, so the old representation is gone even
    // when no new one replaces it.
    EXPECT_EQ(repgra(), std::nullopt);
    EXPECT_FALSE(fs::exists(pdf()));
    // The missing layout also holds back the note, which the keys did ask for: its file is not
    // even written.
    EXPECT_FALSE(fs::exists(adjuntos() / "acta.pdf"));
}

TEST_F(Adjuntos, TheInvoicePrefixItselfNamesTheLayoutWhenNoRowPointsToIt) {
    ejecutar("UPDATE FORMATOS SET FORM_PREFFE = NULL", {});
    // The same situation as the test above except for these rows, so the layout drawn can have
    // come only from the prefix HK. A single title element is enough to recognise it.
    ejecutar("INSERT INTO FORMATOS (TIDO_COD, PREF_PRE, FORM_NOMBRE) VALUES (31, 'HK', 'Propio')",
             {});
    ejecutar(
        "INSERT INTO FORMATO_DATOS (TIDO_COD, PREF_PRE, DAFO_ID, DAFO_SECCION, DAFO_TITULO, "
        "DAFO_X, DAFO_Y, DAFO_ANCHO) VALUES (31, 'HK', 1, 'E', 'FORMATO PROPIO HK', 10, 10, "
        "100)",
        {});
    claves("NO", "NO", "SI");
    enviar_501();

    EXPECT_NE(texto_pdf(pdf()).find("FORMATO PROPIO HK"), std::string::npos);
    EXPECT_EQ(textos_archivos(), std::vector<std::vector<std::string>>{grafica("0")});
}

// The component's answers to the attachments.
TEST_F(Adjuntos, ARefusedAttachmentWritesTheTwoErrorLines) {
    control("adjunto=500\n");
    claves("SI", "SI", "SI");
    enviar_501();

    EXPECT_EQ(errores(),
              (std::vector<std::string>{"Error enviando la representaci\xF3n gr\xE1"
                                        "fica personalizada factura HK501",
                                        "0|500|Error interno procesando el adjunto",
                                        "Error enviando archivo adjunto acta.pdf a factura HK501",
                                        "0|500|Error interno procesando el adjunto"}));
    EXPECT_EQ(archivos().size(), 2u);
    EXPECT_TRUE(fs::exists(respuesta()));
    EXPECT_TRUE(fs::exists(carpeta_programa() / "acta.pdf"));  // not accepted: kept
    // The two decoys differ on a refusal: the representation's goes all the same, while the note's
    // is kept until its attachment is accepted.
    EXPECT_FALSE(fs::exists(carpeta_programa() / "FVHK501.PDF"));
    EXPECT_FALSE(estado(30).cufe.empty());  // the invoice stays sent
}

TEST_F(Adjuntos, NoAnswerFileWritesTheLinesThatSaySo) {
    // An answer left by an earlier call does not stand for this one.
    fe::prueba::escribir_archivo(respuesta(), "0|200|Adjunto recibido\r\n");
    control("adjunto=sin-archivo\n");
    claves("SI", "SI", "SI");
    enviar_501();

    EXPECT_EQ(errores(), (std::vector<std::string>{
                             "Error enviando la representaci\xF3n gr\xE1"
                             "fica personalizada. No se gener\xF3 archvo de respuesta.",
                             "Error enviando archivo adjunto acta.pdf a factura HK501. No se "
                             "gener\xF3 archivo de respuesta."}));
    EXPECT_EQ(archivos().size(), 2u);
    EXPECT_TRUE(fs::exists(carpeta_programa() / "acta.pdf"));
}

TEST_F(Adjuntos, AComponentThatCrashesOnTheRepresentationCostsThatAttachmentOnly) {
    control("adjunto.1=aborta\n");
    claves("SI", "SI", "SI");
    enviar_501();

    const std::vector<std::string> e = errores();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].rfind("Error enviando la representaci\xF3n gr\xE1"
                         "fica personalizada factura HK501: el componente HKA",
                         0),
              0u)
        << e[0];
    EXPECT_NE(e[0].find("EnviarArchivo"), std::string::npos) << e[0];
    // The note still went, and was accepted.
    ASSERT_EQ(archivos().size(), 2u);
    // Index 7 is position 8 of the argument list, where "2" marks a note; the crashed call is the
    // other of the two recorded.
    EXPECT_EQ(archivos().back().second.textos[7], "2");
    EXPECT_FALSE(fs::exists(carpeta_programa() / "acta.pdf"));
    EXPECT_FALSE(estado(30).cufe.empty());
}

// Names from the database and from the component's answer stay inside their folders.
TEST_F(Adjuntos, ANoteNameWithAFolderIsNeitherWrittenNorSent) {
    ejecutar("UPDATE NOTAS_DOCUMENTO SET NODO_RESUMEN = ? WHERE NODO_ID = 2",
             {db::texto("..\\..\\acta")});
    claves("SI", "SI", "NO");
    enviar_501();

    EXPECT_EQ(errores(), std::vector<std::string>{
                             "Error enviando archivo adjunto ..\\..\\acta a factura HK501: el "
                             "nombre de la nota no puede ser nombre de archivo (est\xE1 vac\xEDo "
                             "o contiene un separador de carpetas, dos puntos o \"..\")"});
    EXPECT_EQ(archivos().size(), 0u);
    EXPECT_FALSE(fs::exists(carpeta_programa() / "1" / "acta.pdf"));
    // is_empty throws if the folder does not exist, so this also requires that the run created it.
    EXPECT_TRUE(fs::is_empty(adjuntos()));
}

TEST_F(Adjuntos, AField10ThatIsNoFileNameDrawsNothing) {
    // Field 10 "../../FVHK501" arrives as "__/__/FVHK501" after the replacement.
    control("campo10=../../FVHK501\n");
    claves("SI", "SI", "SI", "SI");
    enviar_501();

    EXPECT_EQ(errores(), std::vector<std::string>{
                             "Error generando la representaci\xF3n gr\xE1"
                             "fica personalizada factura HK501: el campo 10 de la respuesta del "
                             "componente (\"__/__/FVHK501\") no puede ser nombre de archivo "
                             "(est\xE1 vac\xEDo o contiene un separador de carpetas, dos puntos "
                             "o \"..\")"});
    EXPECT_EQ(archivos().size(), 0u);
    // As with a missing layout, the column is emptied before the drawing is given up, and the note
    // is not sent either.
    EXPECT_EQ(repgra(), std::nullopt);
    EXPECT_FALSE(estado(30).cufe.empty());
}

// The PDF is drawn under the name in field 10, but the attachment step goes on only with FVHK501.
// With OTRO the drawing stays in the install folder, and neither it nor the note is sent, without
// an error line.
TEST_F(Adjuntos, AnOutputNameOtherThanTheFvFileSendsNothing) {
    control("campo10=OTRO\n");
    claves("SI", "SI", "SI");
    enviar_501();

    EXPECT_TRUE(fs::exists(instalacion() / "OTRO.PDF"));
    EXPECT_FALSE(fs::exists(pdf()));
    EXPECT_EQ(archivos().size(), 0u);
    EXPECT_EQ(errores(), std::vector<std::string>{});
}

TEST_F(Adjuntos, ARepresentationThatCannotBeDrawnIsAnErrorLineAndTheInvoiceStaysSent) {
    // Undoes the constructor's folder so that the PDF cannot be created. The note is held back
    // too, which is why no EnviarArchivo call is expected below.
    fs::remove_all(instalacion());
    claves("SI", "SI", "SI");
    enviar_501();

    const std::vector<std::string> e = errores();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].rfind("Error generando la representaci\xF3n gr\xE1"
                         "fica personalizada factura HK501: no se pudo crear el archivo ",
                         0),
              0u)
        << e[0];
    EXPECT_EQ(archivos().size(), 0u);
    EXPECT_FALSE(estado(30).cufe.empty());
    // The progress display must be closed on the failing path as well, not just after a page has
    // been drawn.
    EXPECT_FALSE(ui_.progreso_visible);
}

}  // namespace
}  // namespace fe::hka::prueba
