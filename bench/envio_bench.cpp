// A send run of 500 pending FACTURA1 invoices against the embedded database and the provider
// simulator over TLS: invoices per second, database round trips and HTTPS requests per invoice,
// and the share of the run spent outside database and HTTPS calls (the program's own overhead).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/canales_programa.h"
#include "bench/entorno_bench.h"
#include "channels/factura1/canal_factura1.h"
#include "http/clientes_http.h"
#include "run/envio.h"
#include "services/db/resultset.h"
#include "tests/http/simulador_prueba.h"

namespace fe::bench {
namespace {

constexpr int kFacturas = 500;
// A day that no fixture invoice uses: the run selects exactly the benchmark's invoices.
constexpr Fecha kDia{2001, 6, 15};

class TemporizadorNulo : public Temporizador {
public:
    void encender() override {}
    void apagar() override {}
};

// Back to pending, without the files of the last iteration, and a fresh simulator that has
// accepted nothing yet, so that every iteration sends the same 500 new invoices.
std::unique_ptr<fe::prueba::ProcesoSimulador> preparar_iteracion(Entorno& entorno) {
    std::filesystem::remove_all(entorno.facturacion());
    std::filesystem::create_directories(entorno.facturacion());
    entorno.fdm.Norvia.ejecutar(
        "UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_IMPLICA = ? WHERE FACT_FECHA = ?",
        {db::texto("S"), db::fecha(kDia)});
    auto simulador = std::make_unique<fe::prueba::ProcesoSimulador>(
        std::vector<std::string>{"--user", "factura1-usuario", "--password", "factura1-clave"});
    entorno.fdm.Norvia.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                                {db::texto(simulador->url("/")), db::texto("FE")});
    return simulador;
}

long enviadas(Entorno& entorno) {
    db::ResultSet r;
    r.abrir(entorno.fdm.Norvia,
            "SELECT COUNT(*) FROM FACTURAS WHERE FACT_FECHA = ? AND FACT_CUFE IS NOT NULL "
            "AND FACT_IMPLICA = ?",
            {db::fecha(kDia), db::texto("N")});
    return static_cast<long>(r.campo(0).entero());
}

void BM_EnvioFactura1_500Facturas(benchmark::State& state) {
    Entorno entorno;
    // Copies of FE 104 (two lines), numbered 1001 onwards.
    for (int i = 0; i < kFacturas; ++i) {
        entorno.copiar_factura(4, 10001 + i, std::to_string(1001 + i), kDia, 2);
    }
    ClientesHttp http(entorno.campos, entorno.fdm.ajustes(),
                      cabeceras_programa(entorno.fdm.ajustes()));
    TemporizadorNulo Timer1;
    factura1::CanalFactura1 canal(http);
    Envio envio(entorno.fdm, entorno.campos, entorno.ui, Timer1,
                Canales{nullptr, &canal, nullptr, nullptr});
    const DatosEnvio datos{kDia, kDia, "BENCH"};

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
BENCHMARK(BM_EnvioFactura1_500Facturas)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace fe::bench
