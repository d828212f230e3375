// Reading a DISPAPELES answer with status 200 or 201: the key texts exactly as written, the
// refusal message, and the CUFE with the authority's date and time.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "channels/dispapeles/respuesta.h"

namespace fe::dispapeles {
namespace {

struct Caso {
    const char* nombre;
    const char* respuesta;
    std::optional<std::string> mensaje;
    std::optional<std::string> cufe;
    const char* fecha_dian;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

class Lectura : public ::testing::TestWithParam<Caso> {};

TEST_P(Lectura, SigueLasClavesTalComoEstanEscritas) {
    const Caso& c = GetParam();
    const LecturaRespuesta l = leer_respuesta(c.respuesta);
    EXPECT_EQ(l.mensaje, c.mensaje);
    EXPECT_EQ(l.cufe, c.cufe);
    EXPECT_EQ(l.fecha_dian, c.fecha_dian);
}

// The QR text as the provider's JSON carries it: line breaks escaped as backslash and "n".
constexpr const char* kAceptada =
    R"({"estadoProceso":1,"descripcionProceso":"Procesado","cufe":"ab12cd",)"
    R"("codigoQr":"NumFac: DP2001\nFecFac: 2026-12-16\nHorFac: 10:15:30-05:00\nCUFE: ab12cd\n"})";

INSTANTIATE_TEST_SUITE_P(
    Casos, Lectura,
    ::testing::Values(
        Caso{"Aceptada", kAceptada, std::nullopt, "ab12cd", "2026-12-16 10:15:30"},
        Caso{"AceptadaSinMarcasDeFecha",
             R"({"estadoProceso":1,"cufe":"ab12cd","codigoQr":"NumFac: DP2001\nCUFE: ab12cd\n"})",
             std::nullopt, "ab12cd", ""},
        Caso{"HoraConBlancosAlrededor",
             R"({"estadoProceso":1,"cufe":"c1","qr":"\nFecFac: 2026-01-02\nHorFac:   7:05:00 \n"})",
             std::nullopt, "c1", "2026-01-02 7:05:00"},
        Caso{"AceptadaSinCufe", R"({"estadoProceso":1,"descripcionProceso":"Procesado","cufe":""})",
             std::nullopt, std::nullopt, ""},
        Caso{"AceptadaSinClaveCufe", R"({"estadoProceso":1,"CUFE":"ab12cd"})", std::nullopt,
             std::nullopt, ""},
        Caso{"SinEstado", R"({"descripcionProceso":"Servicio en mantenimiento"})", std::nullopt,
             std::nullopt, ""},
        Caso{
            "RechazadaConDosMensajes",
            R"({"estadoProceso":0,"descripcionProceso":"Documento rechazado","listaMensajesProceso":)"
            R"([{"codigoMensaje":"DP1","descripcionMensaje":"Regla FAJ43b"},)"
            R"({"codigoMensaje":"DP2","descripcionMensaje":"Regla FAU04"}]})",
            "\"Documento rechazado\"\r\nRegla FAJ43b\r\nRegla FAU04", std::nullopt, ""},
        Caso{"RechazadaSinMensajes",
             R"({"estadoProceso":2,"descripcionProceso":"En cola","listaMensajesProceso":[]})",
             "\"En cola\"", std::nullopt, ""},
        // A blank after the colon is part of the state: " 1" is not "1".
        Caso{"EstadoConBlanco",
             R"({"estadoProceso": 1,"descripcionProceso":"Procesado","cufe":"ab12cd"})",
             "\"Procesado\"", std::nullopt, ""},
        Caso{"RechazadaSinDescripcion", R"({"estadoProceso":0,"descripcionMensaje":"x"})",
             std::nullopt, std::nullopt, ""},
        // Messages before the description are not the process's.
        Caso{"MensajesAntesDeLaDescripcion",
             R"({"descripcionMensaje":"previo","estadoProceso":0,"descripcionProceso":"Error",)"
             R"("descripcionMensaje":"propio"})",
             "\"Error\"\r\npropio", std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace fe::dispapeles
