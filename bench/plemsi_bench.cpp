// The PLEMSI channel: building the JSON document of a 20-line invoice with its queries against the
// embedded database, and a send run of 500 pending PLEMSI invoices against the provider simulator
// over TLS (invoices per second, database round trips and HTTPS requests per invoice, and the
// share of the run spent outside database and HTTPS calls).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/canales_programa.h"
#include "bench/entorno_bench.h"
#include "channels/plemsi/canal_plemsi.h"
#include "channels/plemsi/documento.h"
#include "http/clientes_http.h"
#include "run/envio.h"
#include "services/db/resultset.h"
#include "tests/http/simulador_prueba.h"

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
    db::ResultSet CBorrar;
    ContextoCanal contexto{fila, autorizacion, entorno.campos, entorno.fdm, CBorrar};

    // The first build prepares the statements, as the first invoice of a run does.
    benchmark::DoNotOptimize(plemsi::construir_documento(contexto));

    const db::Conexion& base = entorno.fdm.Norvia;
    const long viajes = base.viajes();
    const std::int64_t nanos_bd = base.nanos_en_base();
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        plemsi::DocumentoPlemsi documento = plemsi::construir_documento(contexto);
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
BENCHMARK(BM_DocumentoPlemsi_20Lineas)->Unit(benchmark::kMillisecond)->UseRealTime();

class TemporizadorNulo : public Temporizador {
public:
    void encender() override {}
    void apagar() override {}
};

// Back to pending and a fresh simulator that has accepted nothing yet, so that every iteration
// sends the same 500 new invoices.
std::unique_ptr<fe::prueba::ProcesoSimulador> preparar_iteracion(Entorno& entorno) {
    entorno.fdm.Norvia.ejecutar(
        "UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_IMPLICA = ? WHERE FACT_FECHA = ?",
        {db::texto("S"), db::fecha(kDiaEnvio)});
    auto simulador = std::make_unique<fe::prueba::ProcesoSimulador>(
        std::vector<std::string>{"--token", "plemsi-token-api"});
    entorno.fdm.Norvia.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                                {db::texto(simulador->url("/api/ubl2.1/")), db::texto("PL")});
    return simulador;
}

long enviadas(Entorno& entorno) {
    db::ResultSet r;
    r.abrir(entorno.fdm.Norvia,
            "SELECT COUNT(*) FROM FACTURAS WHERE FACT_FECHA = ? AND FACT_CUFE IS NOT NULL "
            "AND FACT_IMPLICA = ?",
            {db::fecha(kDiaEnvio), db::texto("N")});
    return static_cast<long>(r.campo(0).entero());
}

void BM_EnvioPlemsi_500Facturas(benchmark::State& state) {
    Entorno entorno;
    // Copies of PL 3002 (three lines: a free line, the bag tax), numbered 1001 onwards.
    for (int i = 0; i < kFacturas; ++i) {
        entorno.copiar_factura(51, 10001 + i, std::to_string(1001 + i), kDiaEnvio, 3);
    }
    ClientesHttp http(entorno.campos, entorno.fdm.ajustes(),
                      cabeceras_programa(entorno.fdm.ajustes()));
    TemporizadorNulo Timer1;
    plemsi::CanalPlemsi canal(http);
    Envio envio(entorno.fdm, entorno.campos, entorno.ui, Timer1,
                Canales{nullptr, nullptr, nullptr, &canal});
    const DatosEnvio datos{kDiaEnvio, kDiaEnvio, "BENCH"};

    double total = 0;
    double bd = 0;
    double https = 0;
    long viajes = 0;
    long peticiones = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto simulador = preparar_iteracion(entorno);
        const db::Conexion& base = entorno.fdm.Norvia;
        const long viajes0 = base.viajes();
        const std::int64_t bd0 = base.nanos_en_base();
        const long peticiones0 = http.HttpRest1.peticiones() + http.HttpRest2.peticiones();
        const std::int64_t https0 =
            http.HttpRest1.nanos_en_peticiones() + http.HttpRest2.nanos_en_peticiones();
        state.ResumeTiming();

        const auto inicio = std::chrono::steady_clock::now();
        envio.SpeedButton3Click(datos);
        const auto fin = std::chrono::steady_clock::now();

        state.PauseTiming();
        total += static_cast<double>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(fin - inicio).count());
        bd += static_cast<double>(base.nanos_en_base() - bd0);
        https += static_cast<double>(http.HttpRest1.nanos_en_peticiones() +
                                     http.HttpRest2.nanos_en_peticiones() - https0);
        viajes += base.viajes() - viajes0;
        peticiones += http.HttpRest1.peticiones() + http.HttpRest2.peticiones() - peticiones0;
        if (const long n = enviadas(entorno); n != kFacturas) {
            state.SkipWithError(("only " + std::to_string(n) + " invoices were stored").c_str());
        }
        state.ResumeTiming();
    }

    using benchmark::Counter;
    const double facturas =
        static_cast<double>(kFacturas) * static_cast<double>(state.iterations());
    state.counters["facturas_por_s"] = Counter(facturas, Counter::kIsRate);
    state.counters["viajes_bd_por_factura"] = static_cast<double>(viajes) / facturas;
    state.counters["peticiones_https_por_factura"] = static_cast<double>(peticiones) / facturas;
    state.counters["bd_pct"] = 100.0 * bd / total;
    state.counters["https_pct"] = 100.0 * https / total;
    state.counters["propio_pct"] = 100.0 * (total - bd - https) / total;
}
BENCHMARK(BM_EnvioPlemsi_500Facturas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace fe::bench
