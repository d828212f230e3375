/*
 * Builds the fixture of the DISPAPELES channel tests: settings and simulator credentials go to the
 * shared environment, and a real send run gets this channel alone. Two queries on the company
 * database then read back what a run left.
 */
#include "tests/dispapeles/canal_prueba.h"

#include "services/db/resultset.h"
#include "tests/support/bases_prueba.h"

namespace fe::dispapeles::prueba {
namespace {

Ajustes ajustes_prueba() {
    Ajustes a;
    a.host_dispapeles = kHost;
    a.certificados_ca = (fe::prueba::carpeta_certificados() / "ca.pem").string();
    return a;
}

}  // namespace

std::vector<std::string> opciones_proveedor() {
    return {"--user", kUsuario, "--password", kClaveCanal, "--token", kTokenCanal};
}

CanalPrueba::CanalPrueba()
    : EntornoCanal({"fe-canal-dp", ajustes_prueba(), opciones_proveedor()}),
      canal_(http_),
      envio_(servicios_, sesion_, ui_, repeticion_, Canales{{"DISPAPELES", &canal_}}) {
    apuntar_a(proveedor_.url(kRuta));
}

CanalPrueba::EstadoFactura CanalPrueba::estado(int fact_id) {
    db::ResultSet r;
    r.abrir(servicios_.conexiones.compania,
            "SELECT FACT_CUFE, FACT_FECHADIAN FROM FACTURAS WHERE FACT_ID = ?",
            {db::entero(fact_id)});
    // The null flag is kept beside the text because both a NULL date and one stored empty give an
    // empty text, and tests tell them apart.
    return EstadoFactura{r.campo(0).texto(), r.campo(1).texto(), r.campo(1).es_nulo()};
}

std::string CanalPrueba::bloqueo(int ptvt_id) {
    db::ResultSet r;
    r.abrir(servicios_.conexiones.compania, "SELECT PTVT_BLOQFE FROM PUNTO_VENTA WHERE PTVT_ID = ?",
            {db::entero(ptvt_id)});
    return r.campo(0).texto();
}

}  // namespace fe::dispapeles::prueba
