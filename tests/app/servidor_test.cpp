// The sign-in and the run against a running Firebird server ("localhost:/path"), as the ERP
// installations that keep their databases on a server use them.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/ingreso.h"
#include "run/envio.h"
#include "services/db/error.h"
#include "services/servicios.h"
#include "tests/app/servidor_firebird.h"
#include "tests/app/vista_grabadora.h"
#include "tests/run/canal_grabador.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/temporizador_nulo.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

// Each test gets its own server, with new databases and a new password. A skip in SetUp also keeps
// the test body from running, so servidor is never used while null.
class ServidorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string impedimento = prueba::ServidorFirebird::impedimento();
        if (!impedimento.empty()) {
            GTEST_SKIP() << impedimento;
        }
        servidor = std::make_unique<prueba::ServidorFirebird>();
    }

    // The right server and user, leaving the password and the company to the caller, so a test can
    // spoil just one of them.
    DatosIngreso datos(const std::string& clave, const std::string& compania = "001") const {
        return DatosIngreso{servidor->entrada(), "SYSDBA", clave, compania};
    }

    // Declared first and so destroyed last: the server outlives the connections held by servicios.
    // The members below also depend on their order, as each takes references to earlier ones.
    std::unique_ptr<prueba::ServidorFirebird> servidor;
    prueba::UiGrabadora ui;
    prueba::VistaGrabadora vista{ui};
    Reloj reloj;
    prueba::ServiciosPrueba servicios{ui, Ajustes{}, reloj};
    DatosSesion sesion;
    Ingreso ingreso{servicios, sesion, ui, vista};
};

TEST_F(ServidorTest, SignsInAndRunsThroughTheServer) {
    ingreso.ingresar(datos(servidor->clave()));

    EXPECT_EQ(servicios.conexiones.general.parametro("Database"),
              servidor->entrada() + "/datos/general.fdb");
    EXPECT_TRUE(servicios.conexiones.compania.conectada());
    EXPECT_EQ(sesion.nit_compania, "900555123");
    EXPECT_EQ(vista.agencias.size(), 3u);
    EXPECT_TRUE(vista.envio_habilitado);

    prueba::CanalesGrabadores canales;
    prueba::TemporizadorNulo repeticion;
    Envio envio{servicios, sesion, ui, repeticion, canales.canales()};
    const Fecha hoy = reloj.ahora().fecha;
    // Today is both the first and the last date, so only today's invoices are expected below.
    envio.ejecutar(DatosEnvio{hoy, hoy, "SYSDBA"});

    std::map<std::string, std::string> enviadas;
    for (const auto& e : canales.entregas) {
        // Keyed by prefix and number, "FE" + "101" giving "FE101"; the map makes the comparison
        // independent of the order of delivery.
        enviadas[e.fila.pref_pre + e.fila.fact_numero] = e.canal;
    }
    EXPECT_EQ(enviadas, (std::map<std::string, std::string>{{"FE101", "FACTURA1"},
                                                            {"FE102", "FACTURA1"},
                                                            {"HK501", "HKA"},
                                                            {"DP2001", "DISPAPELES"},
                                                            {"PL3001", "PLEMSI"}}));
}

TEST_F(ServidorTest, AWrongPasswordOrAMissingFileShowsTheErrorAndLeavesTheProgressPanel) {
    struct Caso {
        std::string clave;
        std::string compania;
    };
    // One fault per case: a bad password for company 001, which exists, then the right password
    // for company 002, which has no database. Both go through the same ingreso, so the second
    // sign-in also follows a failed one.
    const Caso casos[] = {{"no-es-la-clave", "001"}, {servidor->clave(), "002"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.compania);
        // Without this the second case would count the first one's events too, 4 instead of 2.
        ui.eventos.clear();
        EXPECT_THROW(ingreso.ingresar(datos(c.clave, c.compania)), db::Error);
        EXPECT_TRUE(ui.progreso_visible);
        // The company's code is part of the text, so the second case expects "Conectando a la base
        // de datos 002 ...".
        EXPECT_EQ(ui.progreso, "Conectando a la base de datos " + c.compania + " ...");
        EXPECT_FALSE(servicios.conexiones.compania.conectada());
        EXPECT_FALSE(vista.envio_habilitado);
        EXPECT_EQ(ui.eventos.size(), 2u);  // the progress panel and its repaint, nothing more
    }
}

}  // namespace
}  // namespace fe
