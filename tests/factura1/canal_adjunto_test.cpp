// The PDF attachment that follows an accepted FACTURA1 invoice, in the real send run against the
// provider simulator.
#include <gtest/gtest.h>

#include "services/text/codigo.h"
#include "tests/factura1/canal_prueba.h"

namespace fe::factura1::prueba {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAnexar = "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA";
const std::string kPdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< >>\nendobj\n%%EOF\n");

class Adjunto : public CanalPrueba {
protected:
    // A PDF on disk; the dialog gives its name in the program's code page.
    std::string pdf(const std::string& nombre_utf8) {
        const fs::path ruta = dir_ / "documentos" / nombre_utf8;
        fe::prueba::escribir_archivo(ruta, kPdf);
        return utf8_a_win1252(ruta.string());
    }
    bool dialogo_mostrado() const {
        return std::find(ui_.eventos.begin(), ui_.eventos.end(), "pdf_dialog:") !=
               ui_.eventos.end();
    }
};

TEST_F(Adjunto, TheChosenPdfGoesWithItsFullNameTheTokenAndTheCufeJustStored) {
    configurar(kAnexar, "SI");
    // Quotes and a backslash in the name must not break the body.
    const std::string nombre_utf8 = "acta \"firmada\" \\ año.pdf";
    ui_.respuesta_pdf = pdf(nombre_utf8);

    enviar_105();

    EXPECT_TRUE(mensajes().empty()) << mensajes().front();
    const std::string cufe = estado(5).cufe;
    ASSERT_FALSE(cufe.empty());
    const auto peticiones = proveedor_.peticiones();
    ASSERT_EQ(peticiones.size(), 3u);
    const auto& adjunto = peticiones[2];
    EXPECT_EQ(adjunto.lineas[0], "POST /v2/archFACT HTTP/1.1");
    EXPECT_EQ(cabecera(adjunto, "authorization"), cabecera(peticiones[1], "authorization"));
    EXPECT_FALSE(cabecera(adjunto, "authorization").empty());
    EXPECT_EQ(miembro_json(adjunto.cuerpo, "nombre"), (dir_ / "documentos" / nombre_utf8).string());
    EXPECT_EQ(decodificar_base64(miembro_json(adjunto.cuerpo, "base64")), kPdf);
    EXPECT_EQ(miembro_json(adjunto.cuerpo, "cufe"), cufe);

    EXPECT_EQ(archivo("AdjFE105.TXT"), "{ \"Error\":\"\", \"Mensaje\":\"Adjunto recibido\" }\r\n");
    const std::string log = archivo("LOGREST.TXT");
    EXPECT_NE(log.find("Envio Adjunto FE105\r\n"), std::string::npos);
}

enum class Eleccion { archivo, cancelada, nombre_vacio, inexistente };

struct CasoAdjunto {
    const char* nombre;
    const char* anexar;   // the configuration value
    Eleccion eleccion;    // what the dialog answers
    const char* control;  // the simulator's control lines
    bool dialogo;         // the dialog is shown
    int peticiones;       // requests the provider receives
    const char* mensaje;  // UTF-8; nullptr: none; "*" + text: the message begins with the text
    bool archivo_adj;     // the Adj answer file is written
    bool guardado;        // the invoice's CUFE is stored
};

void PrintTo(const CasoAdjunto& c, std::ostream* os) {
    *os << c.nombre;
}

class AdjuntoCasos : public Adjunto, public ::testing::WithParamInterface<CasoAdjunto> {};

const CasoAdjunto kCasos[] = {
    {"enviado", "SI", Eleccion::archivo, "", true, 3, nullptr, true, true},
    {"dialogo_cancelado", "SI", Eleccion::cancelada, "", true, 2, nullptr, false, true},
    {"nombre_vacio", "SI", Eleccion::nombre_vacio, "", true, 2, nullptr, false, true},
    {"archivo_inexistente", "SI", Eleccion::inexistente, "", true, 2, nullptr, false, true},
    {"si_en_minusculas", "si", Eleccion::archivo, "", false, 2, nullptr, false, true},
    {"no_anexar", "NO", Eleccion::archivo, "", false, 2, nullptr, false, true},
    {"rechazado", "SI", Eleccion::archivo, "escenario.adjunto=rechazo", true, 3,
     "FE105: Error enviando adjunto: El adjunto no pudo ser asociado a la factura", true, true},
    {"estado_500", "SI", Eleccion::archivo, "escenario.adjunto=estado-500", true, 3,
     "FE105: Internal Server Error", false, true},
    // Neither stored nor refused: the invoice is named with the answer, and no attachment goes.
    {"factura_no_aceptada", "SI", Eleccion::archivo, "escenario.factura=existente-02", false, 2,
     "*FE105: respuesta del proveedor sin estado del proceso; la factura queda pendiente, "
     "respuesta: { \"error\" : \"Factura existente en el sistema: FE105\", \"StatusCode\" : "
     "\"02\"",
     false, false},
};

TEST_P(AdjuntoCasos, IsSentOnlyWhenAskedForAndChosen) {
    const CasoAdjunto& c = GetParam();
    configurar(kAnexar, c.anexar);
    proveedor_.control(c.control);
    switch (c.eleccion) {
        case Eleccion::archivo:
            ui_.respuesta_pdf = pdf("anexo.pdf");
            break;
        case Eleccion::cancelada:
            ui_.respuesta_pdf = std::nullopt;
            break;
        case Eleccion::nombre_vacio:
            ui_.respuesta_pdf = "";
            break;
        case Eleccion::inexistente:
            ui_.respuesta_pdf = (dir_ / "no-existe.pdf").string();
            break;
    }

    enviar_105();

    EXPECT_EQ(dialogo_mostrado(), c.dialogo);
    EXPECT_EQ(proveedor_.peticiones().size(), static_cast<std::size_t>(c.peticiones));
    if (c.mensaje != nullptr && c.mensaje[0] == '*') {
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].rfind(utf8_a_win1252(c.mensaje + 1), 0), 0u) << mensajes()[0];
    } else {
        std::vector<std::string> esperados;
        if (c.mensaje != nullptr) {
            esperados.push_back(utf8_a_win1252(c.mensaje));
        }
        EXPECT_EQ(mensajes(), esperados);
    }
    EXPECT_EQ(fs::exists(facturacion() / "AdjFE105.TXT"), c.archivo_adj);
    EXPECT_EQ(estado(5).cufe.empty(), !c.guardado) << "a stored CUFE stays whatever the attachment";
}

INSTANTIATE_TEST_SUITE_P(Casos, AdjuntoCasos, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A provider that echoes the password in its answer: the FV and Adj answer files hide it as the
// log and the messages do, for passwords of 4 and 5 characters too.
TEST_F(Adjunto, AnEchoedPasswordIsHiddenInTheAnswerFilesTheLogAndTheMessages) {
    for (const std::string clave : {"p4ss", "c1av3"}) {
        SCOPED_TRACE(clave);
        ejecutar("UPDATE AUTORIZACIONES SET AUTO_TOKENPSW = ? WHERE PREF_PRE = ?",
                 {db::texto(clave), db::texto("FE")});
        ejecutar("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID = 5", {});
        fs::remove(facturacion() / "LOGREST.TXT");
        fs::remove(instalacion_ / "ERRORESFE.TXT");

        // The invoice answer echoes it: refused, its FV file stays.
        proveedor_.control("clave=" + clave + "\nescenario.factura=eco-clave\n");
        enviar_105();
        const std::string fv = archivo("FVFE105.TXT");
        EXPECT_NE(fv.find("La clave **** del usuario"), std::string::npos) << fv;

        // The attachment answer echoes it: the invoice is accepted, the Adj file is written.
        configurar(kAnexar, "SI");
        ui_.respuesta_pdf = pdf("acta.pdf");
        proveedor_.control("clave=" + clave + "\nescenario.adjunto=eco-clave\n");
        enviar_105();
        ASSERT_FALSE(estado(5).cufe.empty());
        const std::string adj = archivo("AdjFE105.TXT");
        EXPECT_EQ(adj, "{ \"Error\":\"La clave **** no permite adjuntos\" }\r\n");
        configurar(kAnexar, "NO");

        for (const std::string& texto :
             {fv, adj, archivo("LOGREST.TXT"),
              fe::prueba::leer_archivo(instalacion_ / "ERRORESFE.TXT")}) {
            EXPECT_EQ(texto.find(clave), std::string::npos) << texto;
        }
        const auto m = mensajes();
        EXPECT_EQ(std::count(m.begin(), m.end(),
                             "FE105: La clave **** del usuario factura1-usuario esta vencida"),
                  clave.size() == 4 ? 1 : 2);
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.back(), "FE105: Error enviando adjunto: La clave **** no permite adjuntos");
    }
}

}  // namespace
}  // namespace fe::factura1::prueba
