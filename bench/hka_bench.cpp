// A send run of 200 pending HKA invoices through the helper envio-fe-hka and the simulator
// library: per invoice, the cost of the isolated call (starting the helper process, loading the
// library, the call, the end of the process) beside the rest of the invoice's work (the queries,
// the folders, the result file, the update).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

#include "bench/entorno_bench.h"
#include "bench/medida_bench.h"
#include "channels/hka/canal_hka.h"
#include "run/envio.h"
#include "services/db/resultset.h"
#include "services/rutas.h"

namespace fe::bench {
namespace {

constexpr int kFacturas = 200;
// A day that no fixture invoice uses: the run selects exactly the benchmark's invoices.
constexpr Fecha kDia{2001, 6, 16};

Ajustes ajustes_hka() {
    Ajustes a = ajustes_simulador();
    a.libreria_hka = FE_SIMULADOR_HKA;
    return a;
}

// CPU time (user and system) of this process, or of its ended children, in nanoseconds.
double nanos_cpu(int quien) {
    rusage uso{};
    ::getrusage(quien, &uso);
    const auto nanos = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_usec) * 1e3;
    };
    return nanos(uso.ru_utime) + nanos(uso.ru_stime);
}

double microsegundos(double nanos, double facturas) {
    return nanos / 1000.0 / facturas;
}

void BM_EnvioHka_200Facturas(benchmark::State& state) {
    // The simulator answers every call with an accepted line and records nothing.
    unsetenv("HKA_SIM_GRABACION");
    unsetenv("HKA_SIM_CONTROL");
    Entorno entorno(ajustes_hka());
    // Copies of HK 501 (two lines, seller 1), numbered 600 onwards: the range whose AUTO_ARCHFE
    // is "HKA".
    for (int i = 0; i < kFacturas; ++i) {
        entorno.copiar_factura(30, 20001 + i, std::to_string(600 + i), kDia, 2);
    }
    hka::CanalHka canal(FE_AUXILIAR_HKA);
    TemporizadorNulo repeticion;
    Envio envio(entorno.servicios, entorno.sesion, entorno.ui, repeticion,
                Canales{{"HKA", &canal}});
    const std::string usuario = "BENCH" + std::to_string(::getpid());
    const DatosEnvio datos{kDia, kDia, usuario};

    double total = 0;
    double bd = 0;
    double cpu_propia = 0;
    double cpu_auxiliar = 0;
    hka::MedidasHka llamadas;
    for (auto _ : state) {
        state.PauseTiming();
        entorno.servicios.conexiones.compania.ejecutar(
            "UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_IMPLICA = ? WHERE FACT_FECHA = ?",
            {db::texto("S"), db::fecha(kDia)});
        const std::int64_t bd0 = entorno.servicios.conexiones.compania.nanos_en_base();
        const hka::MedidasHka antes = canal.medidas();
        const double cpu_propia0 = nanos_cpu(RUSAGE_SELF);
        const double cpu_auxiliar0 = nanos_cpu(RUSAGE_CHILDREN);
        state.ResumeTiming();

        const auto inicio = std::chrono::steady_clock::now();
        envio.ejecutar(datos);
        const auto fin = std::chrono::steady_clock::now();

        state.PauseTiming();
        cpu_propia += nanos_cpu(RUSAGE_SELF) - cpu_propia0;
        cpu_auxiliar += nanos_cpu(RUSAGE_CHILDREN) - cpu_auxiliar0;
        total += static_cast<double>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(fin - inicio).count());
        bd += static_cast<double>(entorno.servicios.conexiones.compania.nanos_en_base() - bd0);
        const hka::MedidasHka& despues = canal.medidas();
        llamadas.llamadas += despues.llamadas - antes.llamadas;
        llamadas.nanos_total += despues.nanos_total - antes.nanos_total;
        llamadas.nanos_carga += despues.nanos_carga - antes.nanos_carga;
        llamadas.nanos_llamada += despues.nanos_llamada - antes.nanos_llamada;
        if (const long n = con_cufe(entorno, kDia); n != kFacturas) {
            state.SkipWithError(("only " + std::to_string(n) + " invoices were stored").c_str());
        }
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta_programa() / "1" / usuario, ec);

    const double facturas =
        static_cast<double>(kFacturas) * static_cast<double>(state.iterations());
    const double aislada = static_cast<double>(llamadas.nanos_total);
    const double carga = static_cast<double>(llamadas.nanos_carga);
    const double funcion = static_cast<double>(llamadas.nanos_llamada);
    using benchmark::Counter;
    state.counters["facturas_por_s"] = Counter(facturas, Counter::kIsRate);
    state.counters["llamada_aislada_us"] = microsegundos(aislada, facturas);
    state.counters["proceso_us"] = microsegundos(aislada - carga - funcion, facturas);
    state.counters["carga_us"] = microsegundos(carga, facturas);
    state.counters["funcion_us"] = microsegundos(funcion, facturas);
    state.counters["resto_us"] = microsegundos(total - aislada, facturas);
    state.counters["bd_us"] = microsegundos(bd, facturas);
    state.counters["aislada_pct"] = 100.0 * aislada / total;
    // Processor time, which a busy machine does not stretch as it stretches the wall clock: the
    // helper processes (with the library) and this process.
    state.counters["cpu_auxiliar_us"] = microsegundos(cpu_auxiliar, facturas);
    state.counters["cpu_programa_us"] = microsegundos(cpu_propia, facturas);
}
BENCHMARK(BM_EnvioHka_200Facturas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace fe::bench
