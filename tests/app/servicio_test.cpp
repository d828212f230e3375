// The real envio-fe as a service manager runs it: stopped by SIGTERM or SIGINT during a slow
// answer, and given its password through a file instead of the command line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <thread>

#include "tests/support/bases_prueba.h"
#include "tests/support/instalacion_prueba.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kDemora = 3;  // seconds the simulator holds each invoice's answer

class ServicioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Today: FE101 and FE102, each answered after kDemora seconds.
        instalacion.preparar({"FE"});
        instalacion.ejecutar(
            "UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE - 10 WHERE FACT_ID > 2");
        instalacion.control("escenario=lento\ndemora=" + std::to_string(kDemora) + "\n");
        // One invoice at a time: the signal lands while FE101 is in hand and FE102 waits
        // (several in flight: simultaneos_test.cpp).
        instalacion.ajustes("EnviosSimultaneos=1\n");
    }

    prueba::InstalacionPrograma instalacion{"servicio"};
};

TEST_F(ServicioTest, ASignalFinishesTheInvoiceInHandStoresItsCodeAndEndsWithStatusZero) {
    struct Caso {
        int senal;
        bool una_vez;
        const char* aviso;
    };
    const Caso casos[] = {{SIGTERM, true, "SIGTERM recibida"},
                          {SIGINT, true, "SIGINT recibida"},
                          {SIGTERM, false, "SIGTERM recibida"}};
    std::size_t pedidas = 0;
    std::size_t enviadas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso + std::string(c.una_vez ? " --once" : " timer"));
        auto programa = instalacion.iniciar(instalacion.argumentos(c.una_vez));
        ASSERT_TRUE(instalacion.esperar_pedidas(pedidas + 1, seconds(20)));
        const auto senal = Reloj::now();
        programa->senal(c.senal);
        const prueba::Resultado r = programa->esperar(seconds(30));
        const auto tardo = Reloj::now() - senal;

        // The answer in flight is awaited, and nothing more.
        EXPECT_LT(tardo, seconds(kDemora + 2));
        EXPECT_EQ(r.estado, 0) << r.error;
        EXPECT_NE(r.error.find(std::string("envio-fe: ") + c.aviso), std::string::npos) << r.error;
        ++enviadas;
        ++pedidas;
        if (c.una_vez) {
            // The first run stops before FE102; the second has no other invoice left.
            EXPECT_EQ(r.salida, enviadas == 1 ? "Env\u00edo detenido: 1 enviadas, 0 rechazadas, 1 "
                                                "omitidas, 1 pendientes\n"
                                              : "Env\u00edo terminado: 1 enviadas, 0 rechazadas, 0 "
                                                "omitidas, 0 pendientes\n");
        }
        // The invoice in hand holds the simulator's code; no other invoice was started.
        const std::vector<std::string> facturas = instalacion.facturas_pedidas();
        ASSERT_EQ(facturas.size(), pedidas);
        const std::map<std::string, std::string> emitidas = instalacion.emitidas();
        const std::map<std::string, std::string> cufes = instalacion.cufes();
        int con_cufe = 0;
        for (const auto& [factura, cufe] : cufes) {
            if (!cufe.empty()) {
                ++con_cufe;
                EXPECT_EQ(cufe, emitidas.count(factura) ? emitidas.at(factura) : "?") << factura;
            }
        }
        EXPECT_EQ(con_cufe, static_cast<int>(enviadas));
        if (enviadas == 2) {
            // Both sent: a fresh pair for the next case.
            instalacion.pendientes_otra_vez("FE");
            enviadas = 0;
        }
    }
}

TEST_F(ServicioTest, ASecondSignalEndsTheProgramAtOnce) {
    auto programa = instalacion.iniciar(instalacion.argumentos(true));
    ASSERT_TRUE(instalacion.esperar_pedidas(1, seconds(20)));
    const auto senal = Reloj::now();
    programa->senal(SIGTERM);
    std::this_thread::sleep_for(milliseconds(200));
    programa->senal(SIGINT);
    const prueba::Resultado r = programa->esperar(seconds(30));

    EXPECT_LT(Reloj::now() - senal, milliseconds(kDemora * 1000 - 500));
    EXPECT_EQ(r.estado, 128 + SIGINT) << r.error;
    EXPECT_NE(r.error.find("envio-fe: SIGINT otra vez: fin inmediato"), std::string::npos)
        << r.error;
    // The answer never arrived: both invoices stay pending.
    for (const auto& [factura, cufe] : instalacion.cufes()) {
        EXPECT_EQ(cufe, "") << factura;
    }
}

TEST_F(ServicioTest, AWindowWaitingForAUserEndsOnASignal) {
    for (const int senal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(senal);
        auto programa = instalacion.iniciar({});
        // Until the program is up (signals sent before are held until its watcher takes them).
        std::this_thread::sleep_for(milliseconds(300));
        const auto antes = Reloj::now();
        programa->senal(senal);
        const prueba::Resultado r = programa->esperar(seconds(10));
        EXPECT_LT(Reloj::now() - antes, seconds(3));
        EXPECT_EQ(r.estado, 0) << r.error;
    }
    EXPECT_TRUE(instalacion.facturas_pedidas().empty());
}

// The embedded engine takes any password: that the password from the file or the variable is the
// one used is shown against a server (servidor_programa_test.cpp). Here: what is refused, and that
// the password is never shown.
TEST_F(ServicioTest, APasswordFileOthersCanReadOrThatIsMissingIsRefusedWithoutShowingIt) {
    const std::string clave = "Clave-De-Servicio-91";
    const fs::path archivo = instalacion.carpeta() / "clave.txt";
    prueba::escribir_archivo(archivo, clave + "\n");
    struct Caso {
        fs::perms permisos;
        fs::path archivo;
        std::string mensaje;
    };
    const Caso casos[] = {
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, archivo,
         "envio-fe: error: El archivo de clave " + archivo.string() +
             " puede ser le\u00eddo por otros usuarios; qu\u00edteles el permiso (chmod o-rwx)\n"},
        {fs::perms::owner_read | fs::perms::owner_write, instalacion.carpeta() / "no-existe",
         "envio-fe: error: No se pudo leer el archivo de clave " +
             (instalacion.carpeta() / "no-existe").string() + "\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        fs::permissions(archivo, c.permisos);
        auto programa = instalacion.iniciar(instalacion.argumentos(true, ""),
                                            {{"ENVIO_FE_CLAVE_ARCHIVO", c.archivo.string()}});
        const prueba::Resultado r = programa->esperar(seconds(30));
        EXPECT_EQ(r.estado, 1);
        EXPECT_EQ(r.error, c.mensaje);
        EXPECT_EQ(r.salida, "");
    }
    // Nothing was signed in to or sent, and the password is nowhere.
    EXPECT_TRUE(instalacion.facturas_pedidas().empty());
    for (const fs::path& f : fs::recursive_directory_iterator(instalacion.carpeta())) {
        if (fs::is_regular_file(f) && f != archivo && f.extension() != ".fdb") {
            EXPECT_EQ(prueba::leer_archivo(f).find(clave), std::string::npos) << f;
        }
    }
}

}  // namespace
}  // namespace fe
