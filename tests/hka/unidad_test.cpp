// The pieces of the channel that need no database nor process: the reading of the result file,
// the folder and file names, the note names, the attachment's answer, and the request and answer
// between the program and its helper.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "channels/hka/adjuntos.h"
#include "channels/hka/carpetas.h"
#include "channels/hka/protocolo.h"
#include "channels/hka/resultado.h"

namespace fe::hka {
namespace {

struct CasoLectura {
    const char* nombre;
    std::string contenido;
    std::optional<std::string> cufe;  // of the line taken, when one matches
    std::string fecha_dian;
    std::string ultima_linea;
};

void PrintTo(const CasoLectura& c, std::ostream* os) {
    *os << c.nombre;
}

class Lectura : public ::testing::TestWithParam<CasoLectura> {};

TEST_P(Lectura, TakesTheFirstMatchingLine) {
    const CasoLectura& c = GetParam();
    const LecturaResultado r = leer_resultado(c.contenido, "FE123");
    ASSERT_EQ(r.aceptada.has_value(), c.cufe.has_value());
    if (r.aceptada) {
        EXPECT_EQ(r.aceptada->cufe, *c.cufe);
        EXPECT_EQ(r.aceptada->fecha_dian, c.fecha_dian);
    }
    EXPECT_EQ(r.ultima_linea, c.ultima_linea);
}

const std::string kAceptada = "0|201|FE123|abc|2024-05-06 13:14:15.678|ok.|||||FVFE123";

INSTANTIATE_TEST_SUITE_P(
    Casos, Lectura,
    ::testing::Values(
        CasoLectura{"UnaLinea", kAceptada + "\r\n", "abc", "2024-05-06_13:14:15",
                    "0|201|FE123|abc|2024-05-06_13:14:15_678|ok_|||||FVFE123"},
        CasoLectura{"SinFinDeLinea", kAceptada, "abc", "2024-05-06_13:14:15",
                    "0|201|FE123|abc|2024-05-06_13:14:15_678|ok_|||||FVFE123"},
        CasoLectura{"SoloLf", "x\n" + kAceptada + "\n", "abc", "2024-05-06_13:14:15",
                    "0|201|FE123|abc|2024-05-06_13:14:15_678|ok_|||||FVFE123"},
        CasoLectura{"LaPrimeraDeDos",
                    kAceptada + "\r\n0|200|FE123|def|2025-01-01 00:00:00|||||FVFE123\r\n", "abc",
                    "2024-05-06_13:14:15",
                    "0|201|FE123|abc|2024-05-06_13:14:15_678|ok_|||||FVFE123"},
        CasoLectura{"FechaCorta", "0|200|FE123|abc|2024|||||||\r\n", "abc", "2024",
                    "0|200|FE123|abc|2024|||||||"},
        CasoLectura{"CodigoEnBlanco", "0| 200|FE123|abc|d|||||||\r\n", std::nullopt, "",
                    "0|_200|FE123|abc|d|||||||"},
        CasoLectura{"OtraFactura", "0|200|FE1234|abc|d|||||||\r\n", std::nullopt, "",
                    "0|200|FE1234|abc|d|||||||"},
        CasoLectura{"DiezCampos", "0|200|FE123|abc|d|||||\r\n", std::nullopt, "",
                    "0|200|FE123|abc|d|||||"},
        CasoLectura{"UltimaLineaVacia", "0|400|FE123|||||||\r\n\r\n", std::nullopt, "", ""},
        CasoLectura{"Vacio", "", std::nullopt, "", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(NombreDeCarpeta, RefusesWhatWouldLeadOutOfTheProgramsFolder) {
    for (const char* bueno : {"1", "-3", "CAJERO", "juan perez", "a.b"}) {
        EXPECT_TRUE(nombre_de_carpeta_valido(bueno)) << bueno;
    }
    for (const std::string& malo :
         {std::string(""), std::string("."), std::string(".."), std::string("../x"),
          std::string("x/.."), std::string("a/b"), std::string("/"), std::string("a\\b"),
          std::string("a..b"), std::string("a\0b", 3)}) {
        EXPECT_FALSE(nombre_de_carpeta_valido(malo)) << malo;
    }
}

TEST(Protocolo, ARequestTravelsWithAnyByteAndAWrongOneIsRefused) {
    Peticion p{"/opt/hka/lib.so",
               "/srv/1/CAJERO",
               std::string(kEnviarArchivo),
               {"a|b", std::string("x\0y", 3), "\r\n", "", "12:34", "5", "6", "7", "8",
                std::string(100000, 'z')},
               1};
    const std::string texto = codificar_peticion(p);
    const std::optional<Peticion> leida = decodificar_peticion(texto);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->libreria, p.libreria);
    EXPECT_EQ(leida->carpeta, p.carpeta);
    EXPECT_EQ(leida->funcion, p.funcion);
    EXPECT_EQ(leida->textos, p.textos);
    EXPECT_EQ(leida->entero, 1);

    EXPECT_FALSE(decodificar_peticion(texto.substr(0, texto.size() - 1)));
    EXPECT_FALSE(decodificar_peticion(texto + "x"));
    p.funcion = std::string(kEnviarCustom);  // 16 texts wanted
    EXPECT_FALSE(decodificar_peticion(codificar_peticion(p)));
    p.funcion = "system";
    EXPECT_FALSE(decodificar_peticion(codificar_peticion(p)));
}

TEST(Protocolo, TheAnswerLineSaysWhetherTheFunctionReturned) {
    const std::optional<Respuesta> hecha = leer_respuesta(linea_hecha(-2, 15, 2500));
    ASSERT_TRUE(hecha);
    EXPECT_TRUE(hecha->hecha);
    EXPECT_EQ(hecha->retorno, -2);
    EXPECT_EQ(hecha->nanos_carga, 15);
    EXPECT_EQ(hecha->nanos_llamada, 2500);

    const std::optional<Respuesta> error = leer_respuesta(linea_error("no abre\nnada"));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->hecha);
    EXPECT_EQ(error->error, "no abre nada");

    EXPECT_FALSE(leer_respuesta(""));
    EXPECT_FALSE(leer_respuesta("HECHA 1 2\n"));
    EXPECT_FALSE(leer_respuesta("HECHA 1 2 3"));  // cut before its end
}

struct CasoNota {
    const char* resumen;
    std::optional<std::string> nombre;  // nullopt: refused
    std::string base;
};

class NombreNotaCasos : public ::testing::TestWithParam<CasoNota> {};

TEST_P(NombreNotaCasos, AppendsTheExtensionUnlessPdfOccursAndRefusesPaths) {
    const CasoNota& c = GetParam();
    const std::optional<NombreNota> n = nombre_nota(c.resumen);
    ASSERT_EQ(n.has_value(), c.nombre.has_value()) << c.resumen;
    if (n) {
        EXPECT_EQ(n->nombre, *c.nombre);
        EXPECT_EQ(n->base, c.base);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NombreNotaCasos,
    ::testing::Values(CasoNota{"factura.PDF", "factura.PDF.pdf", "factura.PDF"},
                      CasoNota{"anexo.pdf.bak", "anexo.pdf.bak", "anexo.pdf"},
                      CasoNota{"acta", "acta.pdf", "acta"},
                      CasoNota{"acta de entrega.pdf", "acta de entrega.pdf", "acta de entrega"},
                      CasoNota{"C:\\notas\\acta", std::nullopt, ""},
                      CasoNota{"notas\\acta", std::nullopt, ""},
                      CasoNota{"../acta", std::nullopt, ""},
                      CasoNota{"/etc/acta", std::nullopt, ""},
                      CasoNota{"acta..pdf", std::nullopt, ""}, CasoNota{"", std::nullopt, ""},
                      CasoNota{"   ", std::nullopt, ""}, CasoNota{".pdf", std::nullopt, ""}));

TEST(NombreDeArchivo, AlsoRefusesADriveAndBlanks) {
    EXPECT_TRUE(nombre_de_archivo_valido("FVHK501"));
    EXPECT_TRUE(nombre_de_archivo_valido("FV_HK501"));
    for (const char* nombre : {"C:FV", "a/b", "a\\b", "..", "", " ", "."}) {
        EXPECT_FALSE(nombre_de_archivo_valido(nombre)) << nombre;
    }
}

TEST(RespuestaAdjunto, Field1Is200WithBarsAndBlanksAsSeparators) {
    EXPECT_TRUE(adjunto_aceptado("0|200|Adjunto recibido"));
    EXPECT_TRUE(adjunto_aceptado("0 200 Adjunto recibido"));
    EXPECT_TRUE(adjunto_aceptado("0|200"));
    EXPECT_FALSE(adjunto_aceptado("0|500|Error interno"));
    EXPECT_FALSE(adjunto_aceptado("0|2000|"));
    EXPECT_FALSE(adjunto_aceptado("0||200|"));
    EXPECT_FALSE(adjunto_aceptado("200"));
    EXPECT_FALSE(adjunto_aceptado(""));
}

}  // namespace
}  // namespace fe::hka
