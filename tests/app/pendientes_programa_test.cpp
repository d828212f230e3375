// The real envio-fe --pendientes over the fixture databases, without a display.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/instalacion_prueba.h"

namespace fe {
namespace {

using std::chrono::seconds;

class PendientesProgramaTest : public ::testing::Test {
protected:
    std::vector<std::string> argumentos(const std::string& clave,
                                        std::vector<std::string> opciones = {}) const {
        std::vector<std::string> r{"--pendientes"};
        r.insert(r.end(), opciones.begin(), opciones.end());
        r.insert(r.end(), {instalacion.carpeta().string(), "SYSDBA", clave, "001", "1"});
        return r;
    }

    prueba::Resultado ejecutar(const std::vector<std::string>& args,
                               const std::map<std::string, std::optional<std::string>>& mas = {}) {
        // A window could not open here: the platform is X11 and there is no display.
        std::map<std::string, std::optional<std::string>> entorno{{"QT_QPA_PLATFORM", "xcb"}};
        entorno.insert(mas.begin(), mas.end());
        return instalacion.iniciar(args, entorno)->esperar(seconds(60));
    }

    prueba::InstalacionPrograma instalacion{"pendientes"};
};

TEST_F(PendientesProgramaTest, MissingParametersGiveTheUsageAndStatusTwo) {
    const std::vector<std::vector<std::string>> casos = {
        {"--pendientes"},
        {"--pendientes", instalacion.carpeta().string(), "SYSDBA"},
        {"--pendientes", "", "SYSDBA", "clave", "001"},
    };
    for (const auto& args : casos) {
        const prueba::Resultado r = ejecutar(args);
        EXPECT_EQ(r.estado, 2) << r.error;
        EXPECT_EQ(r.salida, "");
        EXPECT_NE(r.error.find("Uso: envio-fe --pendientes"), std::string::npos) << r.error;
    }
    // An empty password with nothing in the environment to take it from.
    prueba::Resultado r = ejecutar(argumentos(""));
    EXPECT_EQ(r.estado, 2);
    EXPECT_NE(r.error.find("falta la CLAVE"), std::string::npos) << r.error;
    r = ejecutar(argumentos("clave", {"--formato", "xls"}));
    EXPECT_EQ(r.estado, 2);
    EXPECT_EQ(r.error, "envio-fe: valor no v\u00e1lido: --formato xls (tabla o csv)\n");
}

TEST_F(PendientesProgramaTest, OnTheDemoDatabasesItListsAndFlagsAndNeverShowsThePassword) {
    const std::string clave = "Clave-Secreta-77";
    prueba::Resultado r = ejecutar(argumentos(clave));
    // PV9001 has no channel, and the authorizations run out within 30 days.
    EXPECT_EQ(r.estado, 4) << r.error;
    EXPECT_EQ(r.error, "");
    for (const char* texto : {"Compa\u00f1\u00eda 001 Comercializadora Andina del Caf\u00e9 S.A.S.",
                              "FE101", "HK0001001", "PV9001", "autorizaci\u00f3n incompleta",
                              "Canales", "FACTURA1", "Autorizaciones", "18764000000040"}) {
        EXPECT_NE(r.salida.find(texto), std::string::npos) << texto << "\n" << r.salida;
    }
    EXPECT_EQ(r.salida.find(clave), std::string::npos);

    // For a spreadsheet; the password from the environment, as the service gives it.
    r = ejecutar(argumentos("", {"--formato=csv"}), {{"ENVIO_FE_CLAVE", clave}});
    EXPECT_EQ(r.estado, 4) << r.error;
    EXPECT_EQ(r.salida.rfind("Aviso,Factura,Fecha,Cliente,Total,", 0), 0u) << r.salida;
    EXPECT_NE(r.salida.find(",PV9001,"), std::string::npos);
    EXPECT_EQ(r.salida.find(clave), std::string::npos);
}

TEST_F(PendientesProgramaTest, NothingToLookAtGivesStatusZero) {
    instalacion.ejecutar("UPDATE FACTURAS SET FACT_CUFE = 'cufe-' || FACT_ID");
    instalacion.ejecutar("UPDATE AUTORIZACIONES SET AUTO_VENCE = CURRENT_DATE + 400");
    const prueba::Resultado r = ejecutar(argumentos("clave"));
    EXPECT_EQ(r.estado, 0) << r.salida << r.error;
    EXPECT_NE(r.salida.find("Ninguna.\n"), std::string::npos) << r.salida;
    EXPECT_EQ(r.salida.find('!'), std::string::npos) << r.salida;

    // A company code that is not there is said as such.
    std::vector<std::string> args = argumentos("clave");
    args[4] = "009";
    const prueba::Resultado otra = ejecutar(args);
    EXPECT_EQ(otra.estado, 1);
    EXPECT_NE(otra.error.find("No existe la compa\u00f1\u00eda 009"), std::string::npos)
        << otra.error;
}

}  // namespace
}  // namespace fe
