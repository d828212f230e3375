/*
 * Prepares the FACTURA1 send tests: settings and credentials go to the shared environment, whose
 * services the channel and the send run are then built on. The constructor points the
 * authorization of prefix FE at the simulator before a run can start. After a run, tests read the
 * stored code back from the database and look into the JSON bodies the simulator recorded.
 */
#include "tests/factura1/canal_prueba.h"

#include <nlohmann/json.hpp>

#include "services/db/resultset.h"
#include "tests/support/bases_prueba.h"

namespace fe::factura1::prueba {
namespace {

Ajustes ajustes_prueba() {
    Ajustes a;
    a.host_factura1 = kHost;
    a.certificados_ca = (fe::prueba::carpeta_certificados() / "ca.pem").string();
    return a;
}

// The program's transport, with a short time-out and a small answer limit so that those failures
// come fast in the tests.
AjustesHttp ajustes_transporte(AjustesHttp a) {
    a.tiempo_max = std::chrono::seconds(kTiempoMaximo);
    a.json.cuerpo_max = kCuerpoMaximo;
    a.formulario.cuerpo_max = kCuerpoMaximo;
    return a;
}

}  // namespace

std::vector<std::string> opciones_proveedor() {
    return {"--user", kUsuario, "--password", kClave};
}

std::string miembro_json(const std::string& cuerpo, const std::string& nombre) {
    const auto j = nlohmann::json::parse(cuerpo, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << cuerpo.substr(0, 300);
    // A missing member, or one that is not a string, gives "" without failing the test, so a
    // comparison with "" cannot tell absent from empty.
    if (j.is_discarded() || !j.contains(nombre) || !j[nombre].is_string()) {
        return "";
    }
    return j[nombre].get<std::string>();
}

// canal_ is declared before envio_, which receives its address, so the channel is built first and
// destroyed last.
CanalPrueba::CanalPrueba()
    : EntornoCanal({"fe-canal", ajustes_prueba(), opciones_proveedor(), ajustes_transporte}),
      canal_(http_),
      envio_(servicios_, sesion_, ui_, repeticion_, Canales{{"FACTURA1", &canal_}}) {
    apuntar("FE", proveedor_.url("/"));
}

CanalPrueba::EstadoFactura CanalPrueba::estado(int fact_id) {
    db::ResultSet r;
    r.abrir(servicios_.conexiones.compania,
            "SELECT FACT_CUFE, FACT_IMPLICA FROM FACTURAS WHERE FACT_ID = ?",
            {db::entero(fact_id)});
    return EstadoFactura{r.campo(0).texto(), r.campo(1).texto()};
}

}  // namespace fe::factura1::prueba
