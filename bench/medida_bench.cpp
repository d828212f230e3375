/*
 * Measures by difference: the connection and the HTTP transport keep running totals, so each
 * measurement reads them before and after the timed work and reports what was added. One path
 * repeats a document build, the other repeats a whole send run that must be prepared and checked
 * outside the timing. The count of stored invoices goes through the invoice database too, so it
 * has to come after the closing readings.
 */
#include "bench/medida_bench.h"

#include <chrono>

#include "services/db/resultset.h"

namespace fe::bench {
namespace {

double nanos_desde(std::chrono::steady_clock::time_point inicio) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now() - inicio)
                                   .count());
}

}  // namespace

void medir_documento(benchmark::State& state, const db::Conexion& base,
                     const std::function<void()>& construir) {
    construir();

    // Read after the first build, so its trips and time stay out of the averages.
    const long viajes = base.viajes();
    const std::int64_t nanos_bd = base.nanos_en_base();
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        construir();
    }
    const double total = nanos_desde(inicio);
    const double bd = static_cast<double>(base.nanos_en_base() - nanos_bd);

    using benchmark::Counter;
    // kAvgIterations divides by the iterations: 12 trips over 3 iterations show as 4.
    state.counters["viajes_bd"] =
        Counter(static_cast<double>(base.viajes() - viajes), Counter::kAvgIterations);
    state.counters["tiempo_bd_ms"] = Counter(bd / 1e6, Counter::kAvgIterations);
    state.counters["bd_pct"] = 100.0 * bd / total;
}

void medir_envio_rest(benchmark::State& state, const db::Conexion& base, const EnvioRest& e) {
    const auto peticiones = [&e] { return e.http.peticiones(); };
    const auto nanos_https = [&e] { return e.http.nanos_en_peticiones(); };
    double total = 0;
    double bd = 0;
    double https = 0;
    long viajes = 0;
    long hechas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto simulador = e.preparar();
        // Read after the preparation, whose updates use this same connection and would otherwise
        // count as the run's.
        const long viajes0 = base.viajes();
        const std::int64_t bd0 = base.nanos_en_base();
        const long peticiones0 = peticiones();
        const std::int64_t https0 = nanos_https();
        state.ResumeTiming();

        // Own clock around the run alone, so the shares divide by the same span the readings
        // cover.
        const auto inicio = std::chrono::steady_clock::now();
        e.envio.ejecutar(e.datos);
        const double nanos = nanos_desde(inicio);

        state.PauseTiming();
        total += nanos;
        bd += static_cast<double>(base.nanos_en_base() - bd0);
        https += static_cast<double>(nanos_https() - https0);
        viajes += base.viajes() - viajes0;
        hechas += peticiones() - peticiones0;
        if (const long n = e.enviadas(); n != e.facturas) {
            state.SkipWithError(("only " + std::to_string(n) + " invoices were stored").c_str());
        }
        state.ResumeTiming();
    }

    using benchmark::Counter;
    const double facturas =
        static_cast<double>(e.facturas) * static_cast<double>(state.iterations());
    state.counters["facturas_por_s"] = Counter(facturas, Counter::kIsRate);
    // Already an average per invoice: 3 iterations of 500 invoices with 6000 trips give 4.
    state.counters["viajes_bd_por_factura"] = static_cast<double>(viajes) / facturas;
    state.counters["peticiones_https_por_factura"] = static_cast<double>(hechas) / facturas;
    state.counters["bd_pct"] = 100.0 * bd / total;
    state.counters["https_pct"] = 100.0 * https / total;
    // The subtraction holds only while calls do not overlap; simultaneous transfers could add up
    // to more than the total and make this negative.
    state.counters["propio_pct"] = 100.0 * (total - bd - https) / total;
}

long con_cufe(Entorno& entorno, const Fecha& dia, const std::string& condicion,
              const db::Parametros& valores) {
    // Markers bind by position: the day comes first in the SQL, then those of the condition.
    db::Parametros parametros = {db::fecha(dia)};
    parametros.insert(parametros.end(), valores.begin(), valores.end());
    db::ResultSet r;
    r.abrir(entorno.servicios.conexiones.compania,
            "SELECT COUNT(*) FROM FACTURAS WHERE FACT_FECHA = ? AND FACT_CUFE IS NOT NULL" +
                (condicion.empty() ? std::string() : " AND " + condicion),
            parametros);
    // COUNT gives one row even when nothing matches, so the field can be read without checking for
    // the end.
    return static_cast<long>(r.campo(0).entero());
}

}  // namespace fe::bench
