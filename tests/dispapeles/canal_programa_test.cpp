// The real envio-fe program, started unattended as the ERP starts it, sends the fixture's
// DISPAPELES invoices to the provider simulator without a display.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "tests/dispapeles/canal_prueba.h"
#include "tests/support/instalacion_prueba.h"
#include "tests/support/procesos.h"

namespace fe::dispapeles::prueba {
namespace {

TEST(Programa, TheUnattendedRunSendsEveryPendingDispapelesInvoiceAndStoresCufeAndDate) {
    fe::prueba::InstalacionPrograma instalacion(
        "programa-dp", fe::prueba::InstalacionPrograma::Simulador::ninguno);
    instalacion.ajustes(std::string("HostDispapeles=") + kHost + "\n");
    ProveedorPrueba proveedor(instalacion.carpeta() / "sim", opciones_proveedor());
    instalacion.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                         {db::texto(proveedor.url(kRuta)), db::texto("DP")});
    // The unattended run selects today's invoices: the other two DISPAPELES invoices join them,
    // and the other providers' addresses are emptied so that they send nothing.
    instalacion.ejecutar("UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE WHERE FACT_ID IN (41, 42)");
    instalacion.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = '' WHERE PREF_PRE <> ?",
                         {db::texto("DP")});

    const fe::prueba::Resultado r = instalacion.ejecutar_programa(
        instalacion.argumentos(true, "clave-prueba"), {{"QT_QPA_PLATFORM", "offscreen"}});
    // The other channels' invoices of the day have no provider here: they remain pending.
    EXPECT_EQ(r.estado, 3) << r.error;

    const auto aceptadas = proveedor.aceptadas();
    ASSERT_EQ(aceptadas.size(), 3u) << r.error;
    db::Conexion base;
    instalacion.conectar(base);
    db::ResultSet facturas;
    facturas.abrir(base,
                   "SELECT FACT_ID, FACT_CUFE, FACT_FECHADIAN, CAST(FACT_FECHA AS VARCHAR(10)) "
                   "FROM FACTURAS WHERE FACT_ID IN (40, 41, 42) ORDER BY FACT_ID");
    const char* numeros[] = {"DP2001", "DP7", "DP2003"};
    const char* horas[] = {" 13:15:00", " 18:40:00", " 10:00:00"};
    for (int i = 0; !facturas.fin(); facturas.siguiente(), ++i) {
        SCOPED_TRACE(numeros[i]);
        EXPECT_EQ(facturas.campo(1).texto(), aceptadas.at(numeros[i]));
        EXPECT_EQ(facturas.campo(2).texto(), facturas.campo(3).texto() + horas[i]);
    }

    // Nothing secret on the program's outputs; the log masks both credentials.
    const std::string log =
        fe::prueba::leer_archivo(instalacion.erp() / "Facturacion" / "LOGREST.TXT");
    for (const std::string& salida : {r.salida, r.error, log}) {
        EXPECT_EQ(salida.find(kClaveCanal), std::string::npos);
        EXPECT_EQ(salida.find(kTokenCanal), std::string::npos);
    }
    EXPECT_NE(log.find("\"contrasenia\": \"****\""), std::string::npos);
    EXPECT_NE(log.find("\"token\": \"****\""), std::string::npos);
    for (const auto& p : proveedor.peticiones()) {
        EXPECT_FALSE(nlohmann::json::parse(p.cuerpo, nullptr, false).is_discarded());
    }
}

}  // namespace
}  // namespace fe::dispapeles::prueba
