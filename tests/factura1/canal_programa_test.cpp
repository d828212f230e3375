// The real envio-fe program, started unattended as the ERP starts it, sends the day's FACTURA1
// invoices to the provider simulator without a display.
#include <gtest/gtest.h>

#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "tests/factura1/canal_prueba.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/procesos.h"

namespace fe::factura1::prueba {
namespace {

namespace fs = std::filesystem;

using fe::prueba::Resultado;

// Runs the program (environment inherited, QT_QPA_PLATFORM offscreen).
Resultado ejecutar(const std::vector<std::string>& args, const fs::path& carpeta) {
    return fe::prueba::ejecutar_programa(FE_ENVIO_FE, args, {{"QT_QPA_PLATFORM", "offscreen"}},
                                         carpeta);
}

TEST(Programa, TheUnattendedRunSendsTheDaysFactura1InvoicesAndStoresTheirCufes) {
    fe::prueba::CarpetaTemporal dir("fe-programa-f1");
    fe::prueba::crear_bases(dir.ruta());
    fs::create_directories(dir / "erp" / "Facturacion");
    // Today's invoices only (DiasPendientes 0).
    const fe::prueba::RegistroPrueba registro(
        dir / "registro.ini", (dir / "erp").string(),
        {{"HostFactura1", kHost},
         {"DiasPendientes", "0"},
         {"CertificadosCA", (fe::prueba::carpeta_certificados() / "ca.pem").string()}});
    ProveedorPrueba proveedor(dir / "sim", opciones_proveedor());

    db::Conexion base;
    base.parametro("Database", fe::prueba::ruta_compania(dir.ruta()).string());
    base.parametro("User_Name", "SYSDBA");
    base.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                  {db::texto(proveedor.url("/")), db::texto("FE")});
    base.desconectar();  // the program opens the file itself

    const Resultado r = ejecutar(
        {"--once", dir.ruta().string(), "SYSDBA", "clave-prueba", "001", "1", "x"}, dir.ruta());
    // The other channels' invoices of the day have no provider here: they remain pending.
    EXPECT_EQ(r.estado, 3) << r.error;

    // The unattended run selects today's invoices: FE 101 and FE 102.
    const auto aceptadas = proveedor.aceptadas();
    ASSERT_EQ(aceptadas.size(), 2u) << r.error;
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
    const std::string log = fe::prueba::leer_archivo(dir / "erp" / "Facturacion" / "LOGREST.TXT");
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
