// The real envio-fe program, started unattended as the ERP starts it, sends the day's FACTURA1
// invoices to the provider simulator without a display.
#include <gtest/gtest.h>

#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "tests/factura1/canal_prueba.h"
#include "tests/support/instalacion_prueba.h"
#include "tests/support/procesos.h"

namespace fe::factura1::prueba {
namespace {

using fe::prueba::Resultado;

TEST(Programa, TheUnattendedRunSendsTheDaysFactura1InvoicesAndStoresTheirCufes) {
    fe::prueba::InstalacionPrograma instalacion(
        "programa-f1", fe::prueba::InstalacionPrograma::Simulador::ninguno);
    // Today's invoices only (DiasPendientes 0).
    instalacion.ajustes("DiasPendientes=0\n");
    ProveedorPrueba proveedor(instalacion.carpeta() / "sim", opciones_proveedor());
    instalacion.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                         {db::texto(proveedor.url("/")), db::texto("FE")});

    const Resultado r = instalacion.ejecutar_programa(instalacion.argumentos(true, "clave-prueba"),
                                                      {{"QT_QPA_PLATFORM", "offscreen"}});
    // The other channels' invoices of the day have no provider here: they remain pending.
    EXPECT_EQ(r.estado, 3) << r.error;

    // The unattended run selects today's invoices: FE 101 and FE 102.
    const auto aceptadas = proveedor.aceptadas();
    ASSERT_EQ(aceptadas.size(), 2u) << r.error;
    db::Conexion base;
    instalacion.conectar(base);
    db::ResultSet facturas;
    facturas.abrir(base,
                   "SELECT FACT_ID, FACT_CUFE, FACT_IMPLICA FROM FACTURAS WHERE FACT_ID <= ? "
                   "ORDER BY FACT_ID",
                   {db::entero(5)});
    for (; !facturas.fin(); facturas.siguiente()) {
        const long long id = facturas.campo(0).entero();
        SCOPED_TRACE("invoice " + std::to_string(id));
        if (id <= 2) {
            EXPECT_EQ(facturas.campo(1).texto(), aceptadas.at("FE10" + std::to_string(id)));
            EXPECT_EQ(facturas.campo(2).texto(), "N");
        } else {
            EXPECT_EQ(facturas.campo(1).texto(), "");
        }
    }

    // Nothing secret on the program's outputs.
    const auto peticiones = proveedor.peticiones();
    ASSERT_EQ(peticiones.size(), 4u);
    const std::string log =
        fe::prueba::leer_archivo(instalacion.erp() / "Facturacion" / "LOGREST.TXT");
    for (const std::string& salida : {r.salida, r.error, log}) {
        EXPECT_EQ(salida.find(kClave), std::string::npos);
        for (const auto& p : peticiones) {
            const std::string token = cabecera(p, "authorization");
            if (!token.empty()) {
                EXPECT_EQ(salida.find(token), std::string::npos);
            }
        }
    }
}

}  // namespace
}  // namespace fe::factura1::prueba
