// What the channel does with the component's result file: the row it stores, the error line it
// writes and the files it leaves, case by case.
#include <gtest/gtest.h>

#include <optional>

#include "tests/hka/prueba_hka.h"

namespace fe::hka::prueba {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFecha = "fecha=2024-05-06 13:14:15.678\n";
const std::string kError = "Error enviando la Factura electr\xF3nica ";

struct CasoResultado {
    const char* nombre;
    int fact_id;
    std::string control;
    std::optional<std::string> archivo_previo;  // a result file left by an earlier attempt
    // The row afterwards; FACT_ESTADO is 5 before the run.
    std::string cufe;
    std::string fecha_dian;
    std::string implica;
    long long estado;
    std::optional<std::string> error;  // the one error line, when there is one
};

void PrintTo(const CasoResultado& c, std::ostream* os) {
    *os << c.nombre;
}

class Resultado : public CanalHkaPrueba, public ::testing::WithParamInterface<CasoResultado> {};

TEST_P(Resultado, StoresTheFirstMatchingLineOrWritesTheLastLineRead) {
    const CasoResultado& c = GetParam();
    const std::string vendedor = c.fact_id == 30 ? "1" : "2";
    const std::string factura = c.fact_id == 30 ? "HK501" : "HK1001";
    ejecutar("UPDATE FACTURAS SET FACT_ESTADO = 5 WHERE FACT_ID = ?", {db::entero(c.fact_id)});
    control(c.control);
    if (c.archivo_previo) {
        fe::prueba::escribir_archivo(carpeta_usuario(vendedor) / (factura + ".txt"),
                                     *c.archivo_previo);
    }
    const fs::path carpeta_actual = fs::current_path();

    enviar(c.fact_id, c.fact_id);

    const EstadoFactura e = estado(c.fact_id);
    EXPECT_EQ(e.cufe, c.cufe);
    EXPECT_EQ(e.fecha_dian, c.fecha_dian);
    EXPECT_EQ(e.implica, c.implica);
    EXPECT_EQ(e.estado, c.estado);
    EXPECT_EQ(fs::current_path(), carpeta_actual);
    const fs::path resultado = carpeta_usuario(vendedor) / (factura + ".txt");
    if (c.error) {
        EXPECT_EQ(errores(), std::vector<std::string>{*c.error});
        // Left for the next run's call to replace or to be read again.
        EXPECT_EQ(fs::exists(resultado),
                  c.archivo_previo || c.control.find("sin-archivo") == std::string::npos);
    } else {
        EXPECT_EQ(errores(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(resultado));
        EXPECT_FALSE(fs::exists(carpeta_usuario(vendedor) / (factura + "_QR.txt")));
        EXPECT_TRUE(fs::is_directory(carpeta_usuario(vendedor) / "adjuntos"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Resultado,
    ::testing::Values(
        CasoResultado{"Aceptada201", 30, std::string("escenario=201\ncufe=abc\n") + kFecha,
                      std::nullopt, "abc", "2024-05-06_13:14:15", "N", 99, std::nullopt},
        CasoResultado{"Aceptada200", 30, "escenario=200\ncufe=abc\nfecha=2024-05-06 13:14:15\n",
                      std::nullopt, "abc", "2024-05-06_13:14:15", "N", 5, std::nullopt},
        // NUMERO 0001001: the file HK1001.txt, whose field 2 must read HK1001.
        CasoResultado{"CerosALaIzquierda", 31, std::string("cufe=abc\n") + kFecha, std::nullopt,
                      "abc", "2024-05-06_13:14:15", "N", 5, std::nullopt},
        CasoResultado{"OtraFactura", 30, std::string("escenario=otra-factura\ncufe=abc\n") + kFecha,
                      std::nullopt, "", "", "S", 5,
                      kError + "HK501: 0|200|HK5019|abc|2024-05-06_13:14:15_678|Procesado_" +
                          "correctamente_|||||FVHK5019"},
        CasoResultado{"Rechazada400", 30, std::string("escenario=400\ncufe=abc\n") + kFecha,
                      std::nullopt, "", "", "S", 5,
                      kError + "HK501: 0|400|HK501||2024-05-06_13:14:15_678|Documento_" +
                          "rechazado__Regla_FAK24:_NIT_del_adquirente_no_v\xE1lido_|||||FVHK501"},
        CasoResultado{"DosLineas", 30, std::string("escenario=dos-lineas\ncufe=abc\n") + kFecha,
                      std::nullopt, "abc", "2024-05-06_13:14:15", "N", 5, std::nullopt},
        CasoResultado{"SinArchivo", 30, "escenario=sin-archivo\n", std::nullopt, "", "", "S", 5,
                      kError + "HK501: "},
        // The component leaves no file: the one of an earlier attempt is read again.
        CasoResultado{"ArchivoAnterior", 31, "escenario=sin-archivo\n",
                      "0|400|HK1001|||x|||||\r\n0|201|HK1001|cufe.previo|2024-05-06 "
                      "13:14:15|x|||||FVHK1001\r\n",
                      "cufe_previo", "2024-05-06_13:14:15", "N", 99, std::nullopt},
        CasoResultado{"LineaCorta", 31, "escenario=sin-archivo\n",
                      "0|200|HK1001|abc|2024-05-06 13:14:15\n", "", "", "S", 5,
                      kError + "HK0001001: 0|200|HK1001|abc|2024-05-06_13:14:15"},
        CasoResultado{"ArchivoVacio", 31, "escenario=sin-archivo\n", "", "", "", "S", 5,
                      kError + "HK0001001: "},
        // A CUFE the invoice row cannot keep: not stored, the cause and the line are written.
        CasoResultado{"CufeConTabulador", 30, std::string("cufe=ab\tc\n") + kFecha, std::nullopt,
                      "", "", "S", 5,
                      kError + "HK501: el CUFE recibido contiene un car\xE1"
                               "cter de control (c\xF3"
                               "digo 9 en la "
                               "posici\xF3n 3) y no se guarda, respuesta: 0|200|HK501|ab\\x09c|"
                               "2024-05-06_13:14:15_678|Procesado_correctamente_|||||FVHK501"},
        CasoResultado{"CufeDe150", 30, "cufe=" + std::string(150, 'f') + "\n" + kFecha,
                      std::nullopt, "", "", "S", 5,
                      kError +
                          "HK501: el CUFE recibido tiene 150 caracteres, m\xE1s de los 100 que "
                          "admite la factura, y no se guarda, respuesta: 0|200|HK501|" +
                          std::string(150, 'f') +
                          "|2024-05-06_13:14:15_678|Procesado_correctamente_|||||FVHK501"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The component repeats the company user and password in its answer: no line the channel writes
// shows them, whether the answer is the invoice's or an attachment's, nor what the replacement
// of blanks and full stops made of them.
struct CasoEco {
    const char* nombre;
    const char* control;
    const char* clave;
    const char* clave_en_linea;  // as the line written shows it before it is hidden
    const char* oculta;          // what the line shows instead
};

void PrintTo(const CasoEco& c, std::ostream* os) {
    *os << c.nombre;
}

class Eco : public CanalHkaPrueba, public ::testing::WithParamInterface<CasoEco> {};

TEST_P(Eco, NoLineShowsTheCompanyUserOrPassword) {
    const CasoEco& c = GetParam();
    ejecutar("UPDATE AUTORIZACIONES SET AUTO_TOKENPSW = ? WHERE AUTO_ID = 1", {db::texto(c.clave)});
    // A note follows the invoice: its answer is written too.
    configurar("ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA", "SI");
    configurar("ENVIAR NOTAS PDF DEL DOCUMENTO COMO ANEXOS DE FACTURA ELECTRONICA", "SI");
    control(c.control);

    enviar_501();

    const std::vector<std::string> lineas = errores();
    ASSERT_FALSE(lineas.empty());
    bool oculta = false;
    for (const std::string& l : lineas) {
        EXPECT_EQ(l.find("hka-empresa"), std::string::npos) << l;
        EXPECT_EQ(l.find(c.clave), std::string::npos) << l;
        EXPECT_EQ(l.find(c.clave_en_linea), std::string::npos) << l;
        oculta = oculta || l.find(c.oculta) != std::string::npos;
    }
    EXPECT_TRUE(oculta) << lineas.front();
}

INSTANTIATE_TEST_SUITE_P(Casos, Eco,
                         ::testing::Values(CasoEco{"Factura", "escenario=eco\n", "hka-clave",
                                                   "hka-clave", "usuario_****_clave_****"},
                                           CasoEco{"FacturaClaveConPuntosYBlancos",
                                                   "escenario=eco\n", "hka.clave 9", "hka_clave_9",
                                                   "usuario_****_clave_****"},
                                           CasoEco{"Adjunto", "adjunto=eco\n", "hka-clave",
                                                   "hka-clave", "usuario **** clave ****"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CanalHkaPrueba, TheSimulatorsCufeIsStoredForEachInvoiceNamedInTheTopPanel) {
    enviar(31, 30);

    const auto aceptadas = this->aceptadas();
    ASSERT_EQ(aceptadas.size(), 2u);
    EXPECT_EQ(estado(30).cufe, aceptadas.at("HK501"));
    EXPECT_EQ(estado(31).cufe, aceptadas.at("HK1001"));
    EXPECT_EQ(estado(30).cufe.size(), 96u);
    EXPECT_NE(estado(30).cufe, estado(31).cufe);
    EXPECT_EQ(errores(), std::vector<std::string>{});
    // The last HKA invoice of the run (the selection has no order).
    EXPECT_TRUE(ui_.titulo == "Enviando factura HK501..." ||
                ui_.titulo == "Enviando factura HK0001001...")
        << ui_.titulo;
}

}  // namespace
}  // namespace fe::hka::prueba
