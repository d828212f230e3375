/*
 * Sets up the channel tests and reads back what a send run leaves behind. The simulator gets the
 * token, the settings get the test CA, and the channel is registered under "PLEMSI" in the real
 * send run. The readers query the invoice row or the installation's log files, and turn
 * Windows-1252 text into UTF-8 to match the literals in the tests.
 */
#include "tests/plemsi/canal_prueba.h"

#include "services/db/resultset.h"
#include "services/text/codigo.h"
#include "tests/support/bases_prueba.h"

namespace fe::plemsi::prueba {
namespace {

Ajustes ajustes_prueba() {
    Ajustes a;
    a.certificados_ca = (fe::prueba::carpeta_certificados() / "ca.pem").string();
    return a;
}

}  // namespace

std::vector<std::string> opciones_proveedor() {
    return {"--token", kToken};
}

CanalPrueba::CanalPrueba()
    : EntornoCanal({"fe-plemsi-canal", ajustes_prueba(), opciones_proveedor()}),
      canal_(http_),
      envio_(servicios_, sesion_, ui_, repeticion_, Canales{{"PLEMSI", &canal_}}) {
    // The final slash is needed: the channel appends "billing/invoice" to this address unchanged.
    direccion(proveedor_.url("/api/ubl2.1/"));
}

CanalPrueba::EstadoFactura CanalPrueba::estado(int fact_id) {
    db::ResultSet r;
    r.abrir(servicios_.conexiones.compania,
            "SELECT FACT_CUFE, FACT_IMPLICA, FACT_FECHADIAN FROM FACTURAS WHERE FACT_ID = ?",
            {db::entero(fact_id)});
    return EstadoFactura{r.campo(0).texto(), r.campo(1).texto(), r.campo(2).texto()};
}

std::vector<std::string> CanalPrueba::mensajes() const {
    std::vector<std::string> r;
    for (const std::string& e : estados()) {
        r.push_back(win1252_a_utf8(e));
    }
    return r;
}

std::string CanalPrueba::log_rest() const {
    return win1252_a_utf8(archivo_instalacion("Facturacion/LOGREST.TXT"));
}

std::string CanalPrueba::errores_fe() const {
    return win1252_a_utf8(archivo_instalacion("ERRORESFE.TXT"));
}

}  // namespace fe::plemsi::prueba
