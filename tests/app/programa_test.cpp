// The real envio-fe program, run as the ERP runs it: its command line, its exit status, what it
// writes to standard error and to its logs, with no display.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>

#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "tests/http/simulador_prueba.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/procesos.h"

namespace fe {
namespace {

namespace fs = std::filesystem;

using prueba::ejecutar_programa;
using prueba::Resultado;

class ProgramaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy of the program in its own folder, where it keeps ERRORESREMESA.TXT.
        fs::create_directories(dir / "bin");
        fs::copy_file(FE_ENVIO_FE, programa);
        prueba::crear_bases(dir.ruta());
        // Today's invoices only (DiasPendientes 0), as these tests count them, one after the other
        // (which invoices an address that stopped answering leaves untried depends on it).
        prueba::escribir_archivo(
            dir / "registro.ini",
            "[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]\n"
            "Directorio=" +
                (dir / "erp").string() +
                "\n[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\EnvioFE]\n"
                "DiasPendientes=0\nEnviosSimultaneos=1\n");
        fs::create_directories(dir / "erp/Facturacion");
    }

    // Without a display, as in a service or over SSH: the program must choose offscreen itself.
    Resultado correr(const std::vector<std::string>& args) {
        return ejecutar_programa(programa, args,
                                 {{"ORDAL_REGISTRO", (dir / "registro.ini").string()},
                                  {"DISPLAY", std::nullopt},
                                  {"WAYLAND_DISPLAY", std::nullopt},
                                  {"QT_QPA_PLATFORM", std::nullopt}},
                                 dir.ruta());
    }

    std::vector<std::string> desatendido(const std::string& compania) const {
        return {"--once", dir.ruta().string(), "SYSDBA", "clave-prueba", compania, "1", "x"};
    }

    std::string log_errores() const {
        return fs::exists(dir / "bin/ERRORESREMESA.TXT")
                   ? prueba::leer_archivo(dir / "bin/ERRORESREMESA.TXT")
                   : std::string();
    }
    // The run's error log less the one line of today's HKA invoice, which no library serves in
    // these tests (LibreriaHKA unset); that line must be there.
    std::string log_errores_sin_hka() const {
        const std::string linea =
            ",Error enviando la Factura electr\xF3nica HK501: no hay librer\xED"
            "a HKA configurada (valor LibreriaHKA del registro)\r\n";
        std::string log = log_errores();
        const std::size_t pos = log.find(linea);
        EXPECT_NE(pos, std::string::npos) << log;
        if (pos != std::string::npos) {
            const std::size_t fin_anterior = log.rfind('\n', pos);
            const std::size_t inicio = fin_anterior == std::string::npos ? 0 : fin_anterior + 1;
            log.erase(inicio, pos + linea.size() - inicio);
        }
        return log;
    }

    prueba::CarpetaTemporal dir{"fe-programa"};
    fs::path programa = dir / "bin/envio-fe";
};

TEST_F(ProgramaTest, HelpAndVersionPrintAndEnd) {
    Resultado ayuda = correr({"--help"});
    EXPECT_EQ(ayuda.estado, 0);
    EXPECT_EQ(ayuda.salida.rfind("Uso: envio-fe", 0), 0u) << ayuda.salida;
    EXPECT_NE(ayuda.salida.find("--once"), std::string::npos);

    Resultado version = correr({"--version"});
    EXPECT_EQ(version.estado, 0);
    EXPECT_TRUE(std::regex_match(version.salida, std::regex("envio-fe [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.salida;
}

// Taken as the server entry, the option would have the program sign in to "--bogus/datos/...".
TEST_F(ProgramaTest, AnUnknownOptionIsRefusedWithTheUsage) {
    Resultado r =
        correr({"--bogus", "--once", dir.ruta().string(), "SYSDBA", "clave-prueba", "001", "1"});
    EXPECT_EQ(r.estado, 2);
    EXPECT_EQ(r.error.rfind("envio-fe: opci\u00f3n desconocida: --bogus\n\nUso: envio-fe", 0), 0u)
        << r.error;
    EXPECT_EQ(r.salida, "");
    EXPECT_EQ(log_errores(), "");
    EXPECT_FALSE(fs::exists(dir / "erp/ERRORESFE.TXT"));
}

TEST_F(ProgramaTest, OnceWithFiveParametersSignsInRunsAndEnds) {
    // A missing setting shows its error box: without a display it goes to standard error and the
    // sign-in goes on.
    prueba::ejecutar_isql(prueba::ruta_compania(dir.ruta()),
                          "DELETE FROM CONFIGURACION WHERE CONF_PROPIEDAD = 'DV NIT DE LA "
                          "COMPANIA';");

    Resultado r = correr(desatendido("001"));

    // The invoices tried failed and remain pending: the run ends, with its own exit status.
    EXPECT_EQ(r.estado, 3) << r.error;
    EXPECT_EQ(r.salida,
              "Env\u00edo terminado: 0 enviadas, 4 rechazadas, 2 omitidas, 6 pendientes\n");
    EXPECT_NE(r.error.find("envio-fe: error: No se encontró la configuración DV NIT DE LA "
                           "COMPANIA\n"),
              std::string::npos)
        << r.error;
    // Kept in the run's error log as well, as every box of a sign-in or a run without a display.
    EXPECT_TRUE(std::regex_match(log_errores_sin_hka(),
                                 std::regex("[0-9/]{10},[0-9:]{8},No se encontr\xF3 la configuraci"
                                            "\xF3n DV NIT DE LA COMPANIA\r\n")))
        << log_errores();
    // No provider answers at the fixture's placeholder address: the channel reports each of
    // today's two FACTURA1 invoices in the message log, and the run goes on to its end.
    const std::string mensajes = prueba::leer_archivo(dir / "erp/ERRORESFE.TXT");
    EXPECT_NE(mensajes.find(",FE101: "), std::string::npos) << mensajes;
    EXPECT_NE(mensajes.find(",FE102: "), std::string::npos) << mensajes;
}

TEST_F(ProgramaTest, SendsTodaysFactura1InvoicesAndStoresTheProvidersCufe) {
    // The provider: the simulator over TLS with the fixture's FACTURA1 credentials.
    prueba::escribir_archivo(dir / "sim/control.txt", "");
    prueba::ProcesoSimulador proveedor({"--record", (dir / "sim/grabacion").string(), "--control",
                                        (dir / "sim/control.txt").string(), "--user",
                                        "factura1-usuario", "--password", "factura1-clave"});
    prueba::escribir_archivo(dir / "registro.ini",
                             "[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]\nDirectorio=" +
                                 (dir / "erp").string() +
                                 "\n[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\EnvioFE]\n"
                                 "HostFactura1=factura1.prueba.test\nDiasPendientes=0\n"
                                 "CertificadosCA=" +
                                 (prueba::carpeta_certificados() / "ca.pem").string() + "\n");
    fs::create_directories(dir / "erp/Facturacion");
    {
        // Detached again before the program attaches: the embedded engine keeps the file to one
        // process at a time.
        db::Conexion base;
        prueba::compania_como_sysdba(base, dir.ruta());
        base.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                      {db::texto(proveedor.url("/")), db::texto("FE")});
    }

    Resultado r = correr(desatendido("001"));

    // The other channels' invoices of the day have no provider here: they remain pending.
    EXPECT_EQ(r.estado, 3) << r.error;
    EXPECT_EQ(r.salida,
              "Env\u00edo terminado: 2 enviadas, 3 rechazadas, 1 omitidas, 4 pendientes\n");
    db::Conexion norvia;
    prueba::compania_como_sysdba(norvia, dir.ruta());
    db::ResultSet facturas;
    facturas.abrir(norvia,
                   "SELECT FACT_ID, FACT_CUFE FROM FACTURAS WHERE FACT_ID IN (1, 2, 30, 40, 50)");
    std::map<std::string, std::string> cufes;
    for (facturas.primero(); !facturas.fin(); facturas.siguiente()) {
        cufes[facturas.campo(0).texto()] = facturas.campo(1).texto();
    }
    // Today's FACTURA1 invoices are sent; the others stay pending (no HKA library is set here).
    EXPECT_TRUE(std::regex_match(cufes["1"], std::regex("[0-9a-f]{96}"))) << cufes["1"];
    EXPECT_TRUE(std::regex_match(cufes["2"], std::regex("[0-9a-f]{96}"))) << cufes["2"];
    EXPECT_NE(cufes["1"], cufes["2"]);
    EXPECT_EQ(cufes["30"], "");
    EXPECT_EQ(cufes["40"], "");
    EXPECT_EQ(cufes["50"], "");
    const std::string log = prueba::leer_archivo(dir / "erp/Facturacion/LOGREST.TXT");
    EXPECT_NE(log.find("Request done, StatusCode 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("factura1-clave"), std::string::npos);
    EXPECT_EQ(log_errores_sin_hka(), "");
}

TEST_F(ProgramaTest, AnInvoiceErrorIsReportedWithItsInvoiceAndTheRunGoesOnToItsExitStatus) {
    prueba::ejecutar_isql(prueba::ruta_compania(dir.ruta()),
                          "UPDATE AUTORIZACIONES SET AUTO_INICIAL = 'uno' WHERE PREF_PRE = 'FE';");

    Resultado r = correr(desatendido("001"));

    // The error belongs to the FACTURA1 invoices: each is reported with its number and the cause,
    // stays pending, and no error box ends the run.
    EXPECT_EQ(r.estado, 3);
    EXPECT_EQ(r.error.find("envio-fe: error: "), std::string::npos) << r.error;
    EXPECT_EQ(r.salida.rfind("Env\u00edo terminado: 0 enviadas, ", 0), 0u) << r.salida;
    const std::string mensajes = prueba::leer_archivo(dir / "erp/ERRORESFE.TXT");
    EXPECT_TRUE(std::regex_search(mensajes, std::regex(",FE101: [^\r\n]*uno"))) << mensajes;
    EXPECT_TRUE(std::regex_search(mensajes, std::regex(",FE102: [^\r\n]*uno"))) << mensajes;
}

TEST_F(ProgramaTest, ASignInThatFailsEndsWithStatusOneAndNoRun) {
    Resultado r = correr(desatendido("009"));

    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.error.find("envio-fe: error: No existe la compañía 009"), std::string::npos)
        << r.error;
    // Standard error alone is lost when the ERP starts the program: the run's log keeps it.
    EXPECT_TRUE(
        std::regex_match(log_errores(), std::regex("[0-9/]{10},[0-9:]{8},No existe la compa\xF1\xED"
                                                   "a 009[^\r\n]*\r\n")))
        << log_errores();
}

TEST_F(ProgramaTest, OnceWithoutTheFifthParameterEndsWithoutSigningIn) {
    Resultado r = correr({"--once", "no-existe", "SYSDBA", "clave", "001"});
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.error.find("envio-fe:"), std::string::npos) << r.error;
}

TEST_F(ProgramaTest, WithoutTheRegistryKeyTheMessageGoesToStandardError) {
    prueba::escribir_archivo(dir / "registro.ini", "");
    Resultado r = correr({"--once"});
    EXPECT_EQ(r.estado, 0);
    EXPECT_NE(r.error.find("envio-fe: No se encontró la Clave "
                           "HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\Directorio\n"),
              std::string::npos)
        << r.error;
}

}  // namespace
}  // namespace fe
