// Building the FACTURA1 document of a 20-line invoice with its queries against the embedded
// database: the time per document and the part of it spent inside database calls.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/entorno_bench.h"
#include "channels/factura1/documento.h"
#include "services/db/resultset.h"

namespace fe::bench {
namespace {

constexpr int kLineas = 20;

void BM_DocumentoFactura1_20Lineas(benchmark::State& state) {
    Entorno entorno;
    // Lines taken in turn from FE 101, the fixture invoice that uses every feature.
    entorno.copiar_factura(1, 9001, "201", Fecha{2001, 6, 14}, kLineas);

    const FilaSeleccion fila{"9001", "FE", "201", Monto::desde_entero(1)};
    const Autorizacion autorizacion;
    db::ResultSet CBorrar;
    ContextoCanal contexto{fila, autorizacion, entorno.campos, entorno.fdm, CBorrar};

    // The first build prepares the statements, as the first invoice of a run does.
    benchmark::DoNotOptimize(factura1::construir_documento(contexto));

    const db::Conexion& base = entorno.fdm.Norvia;
    const long viajes = base.viajes();
    const std::int64_t nanos_bd = base.nanos_en_base();
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        factura1::DocumentoFactura1 documento = factura1::construir_documento(contexto);
        benchmark::DoNotOptimize(documento);
    }
    const double total = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::steady_clock::now() - inicio)
                                                 .count());
    const double bd = static_cast<double>(base.nanos_en_base() - nanos_bd);

    using benchmark::Counter;
    state.counters["viajes_bd"] =
        Counter(static_cast<double>(base.viajes() - viajes), Counter::kAvgIterations);
    state.counters["tiempo_bd_ms"] = Counter(bd / 1e6, Counter::kAvgIterations);
    state.counters["bd_pct"] = 100.0 * bd / total;
}
BENCHMARK(BM_DocumentoFactura1_20Lineas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fe::bench
