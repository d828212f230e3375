// The DISPAPELES channel: building the JSON document of a 20-line invoice with its queries, and a
// send run of 500 pending invoices against the embedded database and the provider simulator over
// TLS.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/entorno_bench.h"
#include "bench/medida_bench.h"
#include "channels/dispapeles/canal_dispapeles.h"
#include "channels/dispapeles/documento.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/bucle_esperas.h"
#include "services/db/resultset.h"

namespace fe::bench {
namespace {

constexpr int kLineas = 20;
constexpr int kFacturas = 500;
// A day that no fixture invoice uses: the run selects exactly the benchmark's invoices.
constexpr Fecha kDia{2001, 7, 16};
constexpr const char* kRuta = "/DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json";

void BM_DocumentoDispapeles_20Lineas(benchmark::State& state) {
    Entorno entorno;
    // Lines taken in turn from DP 2001, the fixture's DISPAPELES invoice with every line kind.
    entorno.copiar_factura(40, 9101, "301", Fecha{2001, 7, 14}, kLineas);

    const FilaSeleccion fila{"9101", "DP", "301", Monto::desde_entero(1)};
    const Autorizacion autorizacion{"dispapeles-token", "dispapeles-clave", "N", "DISPAPELES", ""};
    db::ResultSet consulta;
    ContextoCanal contexto{fila, autorizacion, entorno.sesion, entorno.servicios, consulta};
    medir_documento(state, entorno.servicios.conexiones.compania, [&contexto] {
        dispapeles::DocumentoDispapeles documento = dispapeles::construir_documento(contexto);
        benchmark::DoNotOptimize(documento);
    });
}
BENCHMARK(BM_DocumentoDispapeles_20Lineas)->Unit(benchmark::kMillisecond)->UseRealTime();

// Back to pending, and a fresh simulator that has accepted nothing yet, so that every iteration
// sends the same 500 new invoices.
std::unique_ptr<prueba::ProcesoSimulador> preparar_iteracion(Entorno& entorno) {
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_FECHADIAN = NULL WHERE FACT_FECHA = ?",
        {db::fecha(kDia)});
    auto simulador = std::make_unique<prueba::ProcesoSimulador>(std::vector<std::string>{
        "--user", "norvia_fe", "--password", "dispapeles-clave", "--token", "dispapeles-token"});
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
        {db::texto(simulador->url(kRuta)), db::texto("DP")});
    return simulador;
}

void BM_EnvioDispapeles_500Facturas(benchmark::State& state) {
    Entorno entorno;
    // Copies of DP 0000007 (two lines, one with beverage tax), numbered 3001 onwards.
    for (int i = 0; i < kFacturas; ++i) {
        entorno.copiar_factura(41, 20001 + i, std::to_string(3001 + i), kDia, 2);
    }
    TransporteHttp http(entorno.servicios.esperas, ajustes_http(entorno.servicios.ajustes));
    TemporizadorNulo repeticion;
    dispapeles::CanalDispapeles canal(http);
    Envio envio(entorno.servicios, entorno.sesion, entorno.ui, repeticion,
                Canales{{"DISPAPELES", &canal}});
    medir_envio_rest(
        state, entorno.servicios.conexiones.compania,
        EnvioRest{envio, http, DatosEnvio{kDia, kDia, "BENCH"}, kFacturas,
                  [&entorno] { return preparar_iteracion(entorno); },
                  [&entorno] { return con_cufe(entorno, kDia, "FACT_FECHADIAN IS NOT NULL"); }});
}
BENCHMARK(BM_EnvioDispapeles_500Facturas)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace fe::bench
