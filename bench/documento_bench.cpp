// Building the FACTURA1 document of a 20-line invoice with its queries against the embedded
// database: the time per document and the part of it spent inside database calls.
#include <benchmark/benchmark.h>

#include "bench/entorno_bench.h"
#include "bench/medida_bench.h"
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
    db::ResultSet consulta;
    ContextoCanal contexto{fila, autorizacion, entorno.sesion, entorno.servicios, consulta};
    medir_documento(state, entorno.servicios.conexiones.compania, [&contexto] {
        factura1::DocumentoFactura1 documento = factura1::construir_documento(contexto);
        benchmark::DoNotOptimize(documento);
    });
}
BENCHMARK(BM_DocumentoFactura1_20Lineas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fe::bench
