// The PLEMSI channel: building the JSON document of a 20-line invoice with its queries against the
// embedded database, and a send run of 500 pending PLEMSI invoices against the provider simulator
// over TLS (invoices per second, database round trips and HTTPS requests per invoice, and the
// share of the run spent outside database and HTTPS calls).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/entorno_bench.h"
#include "bench/medida_bench.h"
#include "channels/plemsi/canal_plemsi.h"
#include "channels/plemsi/documento.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/bucle_esperas.h"
#include "services/db/resultset.h"

namespace fe::bench {
namespace {

constexpr int kLineas = 20;
constexpr int kFacturas = 500;
// Days that no fixture invoice uses: each benchmark selects exactly its own invoices.
constexpr Fecha kDiaDocumento{2001, 7, 14};
constexpr Fecha kDiaEnvio{2001, 7, 15};

void BM_DocumentoPlemsi_20Lineas(benchmark::State& state) {
    Entorno entorno;
    // Lines taken in turn from PL 3001: a line discount, consumption tax, an exempt line.
    entorno.copiar_factura(50, 9101, "4001", kDiaDocumento, kLineas);

    const FilaSeleccion fila{"9101", "PL", "4001", Monto::desde_entero(1)};
    const Autorizacion autorizacion;
    db::ResultSet consulta;
    ContextoCanal contexto{fila, autorizacion, entorno.sesion, entorno.servicios, consulta};
    medir_documento(state, entorno.servicios.conexiones.compania, [&contexto] {
        plemsi::DocumentoPlemsi documento = plemsi::construir_documento(contexto);
        benchmark::DoNotOptimize(documento);
    });
}
BENCHMARK(BM_DocumentoPlemsi_20Lineas)->Unit(benchmark::kMillisecond)->UseRealTime();

// Back to pending and a fresh simulator that has accepted nothing yet, so that every iteration
// sends the same 500 new invoices.
std::unique_ptr<prueba::ProcesoSimulador> preparar_iteracion(Entorno& entorno) {
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_IMPLICA = ? WHERE FACT_FECHA = ?",
        {db::texto("S"), db::fecha(kDiaEnvio)});
    auto simulador = std::make_unique<prueba::ProcesoSimulador>(
        std::vector<std::string>{"--token", "plemsi-token-api"});
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
        {db::texto(simulador->url("/api/ubl2.1/")), db::texto("PL")});
    return simulador;
}

void BM_EnvioPlemsi_500Facturas(benchmark::State& state) {
    Entorno entorno;
    // Copies of PL 3002 (three lines: a free line, the bag tax), numbered 1001 onwards.
    for (int i = 0; i < kFacturas; ++i) {
        entorno.copiar_factura(51, 10001 + i, std::to_string(1001 + i), kDiaEnvio, 3);
    }
    TransporteHttp http(entorno.servicios.esperas, ajustes_http(entorno.servicios.ajustes));
    TemporizadorNulo repeticion;
    plemsi::CanalPlemsi canal(http);
    Envio envio(entorno.servicios, entorno.sesion, entorno.ui, repeticion,
                Canales{{"PLEMSI", &canal}});
    medir_envio_rest(state, entorno.servicios.conexiones.compania,
                     EnvioRest{envio, http, DatosEnvio{kDiaEnvio, kDiaEnvio, "BENCH"}, kFacturas,
                               [&entorno] { return preparar_iteracion(entorno); },
                               [&entorno] {
                                   return con_cufe(entorno, kDiaEnvio, "FACT_IMPLICA = ?",
                                                   {db::texto("N")});
                               }});
}
BENCHMARK(BM_EnvioPlemsi_500Facturas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace fe::bench
