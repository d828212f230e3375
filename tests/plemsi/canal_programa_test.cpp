// The real envio-fe program, started unattended as the ERP starts it, sends the fixture's PLEMSI
// invoices to the provider simulator without a display.
#include <gtest/gtest.h>

#include <sstream>

#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "tests/plemsi/canal_prueba.h"
#include "tests/support/instalacion_prueba.h"
#include "tests/support/procesos.h"

namespace fe::plemsi::prueba {
namespace {

namespace fs = std::filesystem;

using fe::prueba::Resultado;

TEST(PlemsiPrograma, TheUnattendedRunSendsThePlemsiInvoicesWithTheBearerToken) {
    fe::prueba::InstalacionPrograma instalacion(
        "programa-pl", fe::prueba::InstalacionPrograma::Simulador::ninguno);
    ProveedorPlemsi proveedor(instalacion.carpeta() / "sim", opciones_proveedor());
    instalacion.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                         {db::texto(proveedor.url("/api/ubl2.1/")), db::texto("PL")});
    // The unattended run selects today's invoices: both PLEMSI invoices, and no other.
    instalacion.ejecutar("UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE - 10 WHERE PREF_PRE <> ?",
                         {db::texto("PL")});
    instalacion.ejecutar("UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE WHERE PREF_PRE = ?",
                         {db::texto("PL")});

    const Resultado r = instalacion.ejecutar_programa(instalacion.argumentos(true, "clave-prueba"),
                                                      {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.estado, 0) << r.error;

    const auto aceptadas = proveedor.aceptadas();
    ASSERT_EQ(aceptadas.size(), 2u) << r.error;
    db::Conexion base;
    instalacion.conectar(base);
    db::ResultSet facturas;
    facturas.abrir(base,
                   "SELECT PREF_PRE || FACT_NUMERO, FACT_CUFE, FACT_IMPLICA FROM FACTURAS "
                   "WHERE PREF_PRE = ? ORDER BY FACT_ID",
                   {db::texto("PL")});
    int filas = 0;
    for (; !facturas.fin(); facturas.siguiente(), ++filas) {
        const std::string etiqueta = facturas.campo(0).texto();
        SCOPED_TRACE(etiqueta);
        EXPECT_EQ(facturas.campo(1).texto(), aceptadas.at(etiqueta));
        EXPECT_EQ(facturas.campo(2).texto(), "N");
    }
    EXPECT_EQ(filas, 2);

    const auto peticiones = proveedor.peticiones();
    ASSERT_EQ(peticiones.size(), 2u);
    for (const auto& p : peticiones) {
        EXPECT_EQ(cabecera(p, "Authorization"), std::string("Bearer ") + kToken);
    }
    // Nothing secret on the program's outputs.
    const std::string log =
        fe::prueba::leer_archivo(instalacion.erp() / "Facturacion" / "LOGREST.TXT");
    EXPECT_NE(log.find("Bearer ****"), std::string::npos) << log;
    for (const std::string& salida : {r.salida, r.error, log}) {
        EXPECT_EQ(salida.find(kToken), std::string::npos) << salida;
    }
    // No message about an invoice: the log holds at most the unattended run's warnings about
    // authorizations running out (the fixture's expire within weeks of its dates).
    const fs::path log_fe = instalacion.erp() / "ERRORESFE.TXT";
    const std::string mensajes = fs::exists(log_fe) ? fe::prueba::leer_archivo(log_fe) : "";
    std::istringstream lineas(mensajes);
    for (std::string linea; std::getline(lineas, linea);) {
        EXPECT_NE(linea.find(",Autorizaci\xF3n "), std::string::npos) << linea;
    }
}

}  // namespace
}  // namespace fe::plemsi::prueba
