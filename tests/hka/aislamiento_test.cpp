// A component that crashes, exits or hangs, a library that is missing or lacks the function, a
// helper that is missing, a user name that cannot be a folder: each gives that invoice its error
// line and leaves it pending, and the run goes on with the next invoice. A library that keeps
// hanging costs three time-outs per run, and a stop does not wait for a hung call.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "services/rutas.h"
#include "tests/hka/prueba_hka.h"

namespace fe::hka::prueba {
namespace {

namespace fs = std::filesystem;

const std::string kError = "Error enviando la Factura electr\xF3nica ";

struct CasoFallo {
    const char* nombre;
    const char* escenario;
    int fact_id;  // the invoice whose call fails; the other HKA invoice is accepted
    std::string causa;
};

void PrintTo(const CasoFallo& c, std::ostream* os) {
    *os << c.nombre;
}

class Fallo : public CanalHkaPrueba, public ::testing::WithParamInterface<CasoFallo> {};

TEST_P(Fallo, EndsThatInvoiceOnlyWithItsCause) {
    const CasoFallo& c = GetParam();
    const std::string fallida = c.fact_id == 30 ? "HK501" : "HK1001";
    const int otra = c.fact_id == 30 ? 31 : 30;
    ajustes(FE_SIMULADOR_HKA, 2);
    control(std::string("escenario.") + fallida + "=" + c.escenario + "\n");

    const auto inicio = std::chrono::steady_clock::now();
    enviar(31, 30);  // both HKA invoices, and FE 101 to FE 103 for the other channel
    const auto duracion = std::chrono::steady_clock::now() - inicio;

    EXPECT_EQ(estado(c.fact_id).cufe, "");
    EXPECT_EQ(estado(c.fact_id).implica, "S");
    EXPECT_EQ(errores(), std::vector<std::string>{
                             kError + (c.fact_id == 30 ? "HK501" : "HK0001001") + ": " + c.causa});
    // Whichever invoice the selection gave first, the other one was sent.
    const std::string otra_factura = otra == 30 ? "HK501" : "HK1001";
    ASSERT_EQ(aceptadas().count(otra_factura), 1u);
    EXPECT_EQ(estado(otra).cufe, aceptadas().at(otra_factura));
    std::vector<std::string> otros = otros_.facturas;
    std::sort(otros.begin(), otros.end());
    EXPECT_EQ(otros, (std::vector<std::string>{"FE101", "FE102", "FE103"}));
    EXPECT_LT(duracion, std::chrono::seconds(10));
}

const std::string kLibreria = std::string("el componente HKA (") + FE_SIMULADOR_HKA + ")";

INSTANTIATE_TEST_SUITE_P(
    Casos, Fallo,
    ::testing::Values(
        CasoFallo{
            "Aborta501", "aborta", 30,
            kLibreria + " termin\xF3 de forma anormal en EnviarCustom (se\xF1" + "al 6, SIGABRT)"},
        CasoFallo{
            "Aborta1001", "aborta", 31,
            kLibreria + " termin\xF3 de forma anormal en EnviarCustom (se\xF1" + "al 6, SIGABRT)"},
        CasoFallo{"Termina501", "termina", 30,
                  kLibreria + " termin\xF3 el proceso con el c\xF3" +
                      "digo 7 sin completar EnviarCustom"},
        CasoFallo{"Cuelga501", "cuelga", 30,
                  kLibreria + " no termin\xF3 EnviarCustom en 2 segundos (valor TiempoHKA del " +
                      "registro) y se detuvo"},
        CasoFallo{"Cuelga1001", "cuelga", 31,
                  kLibreria + " no termin\xF3 EnviarCustom en 2 segundos (valor TiempoHKA del " +
                      "registro) y se detuvo"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A library that cannot serve: one line per HKA invoice, naming the path and the loader's words;
// no call is made and the other channel still gets its invoices.
struct CasoLibreria {
    const char* nombre;
    std::string libreria;
    std::string causa;  // what the line holds after the invoice
};

void PrintTo(const CasoLibreria& c, std::ostream* os) {
    *os << c.nombre;
}

class Libreria : public CanalHkaPrueba, public ::testing::WithParamInterface<CasoLibreria> {};

TEST_P(Libreria, GivesOneLinePerHkaInvoiceAndLeavesThemPending) {
    const CasoLibreria& c = GetParam();
    ajustes(c.libreria, 20);

    enviar(31, 30);

    const std::vector<std::string> lineas = errores();
    ASSERT_EQ(lineas.size(), 2u);
    std::vector<std::string> facturas;
    for (const std::string& l : lineas) {
        EXPECT_NE(l.find(c.causa), std::string::npos) << l;
        facturas.push_back(l.substr(0, l.find(':')));
    }
    std::sort(facturas.begin(), facturas.end());
    EXPECT_EQ(facturas, (std::vector<std::string>{kError + "HK0001001", kError + "HK501"}));
    EXPECT_EQ(estado(30).cufe, "");
    EXPECT_EQ(estado(31).cufe, "");
    EXPECT_TRUE(llamadas().empty());
    EXPECT_EQ(otros_.facturas.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Libreria,
    ::testing::Values(CasoLibreria{"Vacia", "",
                                   ": no hay librer\xED"
                                   "a HKA configurada (valor LibreriaHKA del registro)"},
                      CasoLibreria{"Inexistente", "/no/existe/libhka.so",
                                   ": no se pudo cargar la librer\xED"
                                   "a HKA /no/existe/libhka.so: "
                                   "/no/existe/libhka.so: cannot open shared object file"},
                      CasoLibreria{"SinLaFuncion", "libz.so.1",
                                   ": la librer\xED"
                                   "a HKA libz.so.1 no tiene la funci\xF3n EnviarCustom: "}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A library that never returns: after three time-outs in a row the run passes over the other HKA
// invoices with one message, instead of costing TiempoHKA each; the other channels still get
// theirs, and the next run tries the library again.
TEST_F(CanalHkaPrueba, ALibraryThatKeepsHangingCostsThreeTimeOutsPerRun) {
    for (int i = 2; i <= 4; ++i) {
        copiar_501(90 + i, "50" + std::to_string(i));  // HK502 to HK504, HK 501's day
    }
    ajustes(FE_SIMULADOR_HKA, 1);
    control("escenario=cuelga\n");

    enviar(31, 30);  // HK 0001001 too, and FE 101 to FE 103 for the other channel

    EXPECT_EQ(llamadas().size(), 3u);
    EXPECT_EQ(errores().size(), 3u);
    for (const std::string& l : errores()) {
        EXPECT_NE(l.find("no termin\xF3 EnviarCustom en 1 segundos"), std::string::npos) << l;
    }
    const std::vector<std::string> m = mensajes();
    EXPECT_EQ(std::count(m.begin(), m.end(),
                         std::string("Sin respuesta de la librer\xED"
                                     "a HKA ") +
                             FE_SIMULADOR_HKA +
                             " (tiempo agotado) en 3 intentos seguidos: las dem\xE1s facturas de "
                             "HKA quedan pendientes hasta el pr\xF3ximo env\xEDo"),
              1);
    for (const int id : {30, 31, 92, 93, 94}) {
        EXPECT_EQ(estado(id).cufe, "") << id;
    }
    std::vector<std::string> otros = otros_.facturas;
    std::sort(otros.begin(), otros.end());
    EXPECT_EQ(otros, (std::vector<std::string>{"FE101", "FE102", "FE103"}));

    enviar(31, 30);
    EXPECT_EQ(llamadas().size(), 6u);
}

// SIGTERM (the service stopping) during a call that hangs: the call is waited for TiempoHKAParada
// at most, not TiempoHKA, then cut; the invoice stays pending, said so, and no other is started.
TEST_F(CanalHkaPrueba, AStopDuringAHungCallWaitsTheGraceOnly) {
    ajustes(FE_SIMULADOR_HKA, 60, 1);
    control("escenario=cuelga\n");

    const auto inicio = std::chrono::steady_clock::now();
    enviar(31, 30, [this](Envio& envio) {
        EXPECT_TRUE(esperar_llamadas("EnviarCustom", 1, std::chrono::seconds(30)));
        envio.pedir_parada();
    });
    const auto duracion = std::chrono::steady_clock::now() - inicio;

    EXPECT_LT(duracion, std::chrono::seconds(15));
    ASSERT_EQ(llamadas().size(), 1u);
    const std::string factura = llamadas()[0].textos[15] == "HK501.txt" ? "HK501" : "HK0001001";
    EXPECT_EQ(errores(),
              std::vector<std::string>{
                  kError + factura + ": el programa se detiene: la llamada a EnviarCustom del " +
                  "componente HKA (" + FE_SIMULADOR_HKA +
                  ") se cort\xF3 tras esperarla 1 segundos (valor TiempoHKAParada del registro) "
                  "y pudo haber llegado al proveedor; la factura queda pendiente"});
    EXPECT_EQ(estado(30).cufe, "");
    EXPECT_EQ(estado(31).cufe, "");
}

TEST_F(CanalHkaPrueba, AnEmptyLibrarySettingCreatesNoWorkingFolder) {
    ajustes("", 20);
    enviar_501();
    EXPECT_FALSE(fs::exists(carpeta_usuario("1")));
}

TEST_F(CanalHkaPrueba, AMissingHelperIsNamedAndTheRunGoesOn) {
    canal_ = CanalHka("/no/existe/envio-fe-hka");

    enviar(31, 30);

    std::vector<std::string> lineas = errores();
    std::sort(lineas.begin(), lineas.end());
    const std::string causa =
        ": no se pudo usar el programa auxiliar /no/existe/envio-fe-hka: No such file or directory";
    EXPECT_EQ(lineas,
              (std::vector<std::string>{kError + "HK0001001" + causa, kError + "HK501" + causa}));
    EXPECT_EQ(otros_.facturas.size(), 3u);
}

// The user name becomes a folder under the program's folder: one that would lead elsewhere is
// refused, and nothing is created for it.
class Usuario : public CanalHkaPrueba, public ::testing::WithParamInterface<std::string> {};

TEST_P(Usuario, ThatCannotBeAFolderNameIsRefused) {
    usuario_ = GetParam();

    enviar_501();

    EXPECT_EQ(errores(), std::vector<std::string>{
                             kError + "HK501: el usuario \"" + GetParam() +
                             "\" no puede ser nombre de carpeta (est\xE1 vac\xEDo o contiene un "
                             "separador de carpetas o \"..\")"});
    EXPECT_TRUE(llamadas().empty());
    EXPECT_EQ(estado(30).cufe, "");
    EXPECT_FALSE(fs::exists(carpeta_programa() / "x"));
}

INSTANTIATE_TEST_SUITE_P(Casos, Usuario,
                         ::testing::Values("", ".", "..", "../x", "a/b", "a\\b", "..x"));

}  // namespace
}  // namespace fe::hka::prueba
