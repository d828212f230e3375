// The report of pending invoices (envio-fe --pendientes) over 10 000 pending invoices of the
// last 30 days, with error logs of weeks (200 000 lines) and a CUFE journal: the queries, the
// logs read once each, the assembly and the aligned table.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/entorno_bench.h"
#include "run/diario.h"
#include "run/pendientes/formato.h"
#include "run/pendientes/informe.h"
#include "services/text/fechas.h"

namespace fe::bench {
namespace {

constexpr int kFacturas = 10000;
constexpr int kLineasLog = 200000;

void BM_Pendientes_10000Facturas(benchmark::State& state) {
    Entorno entorno;
    const Fecha hoy = entorno.reloj.ahora().fecha;
    // Copies of FE 104 spread over the last 30 days, numbered 10001 onwards; the FE range made
    // wide enough for them.
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE AUTORIZACIONES SET AUTO_FINAL = ? WHERE PREF_PRE = ?",
        {db::texto("99999999"), db::texto("FE")});
    for (int i = 0; i < kFacturas; ++i) {
        entorno.copiar_factura(4, 100001 + i, std::to_string(10001 + i), restar_dias(hoy, i % 30),
                               1);
    }
    // Weeks of messages: every invoice named some twenty times, and lines about no invoice.
    const std::filesystem::path instalacion = entorno.facturacion().parent_path();
    {
        std::ofstream log(instalacion / "ERRORESFE.TXT", std::ios::binary);
        for (int i = 0; i < kLineasLog; ++i) {
            log << formatear_fecha(restar_dias(hoy, i % 21), FormatoRegional{})
                << ",10:" << (10 + i % 50) << ":00,";
            if (i % 10 == 0) {
                log << "Sin respuesta de https://proveedor.example (tiempo agotado)\r\n";
            } else {
                log << "FE" << 10001 + (i % kFacturas)
                    << ": Error, respuesta:500-Error interno del proveedor, intente luego\r\n";
            }
        }
    }
    DiarioCufe diario(ruta_diario(instalacion.string()));
    for (int i = 0; i < 200; ++i) {
        diario.anotar(EntradaDiario{
            formatear_fecha(hoy, FormatoRegional{}) + " 09:00:00", std::to_string(100001 + i), "FE",
            std::to_string(10001 + i), "FACTURA1",
            CodigoProveedor{"cufe-" + std::to_string(i), std::nullopt, true, std::nullopt}});
    }

    pendientes::FuentesInforme fuentes;
    fuentes.hoy = hoy;
    fuentes.errores_fe = instalacion / "ERRORESFE.TXT";
    fuentes.diario = ruta_diario(instalacion.string());
    std::size_t facturas = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const pendientes::InformePendientes informe =
            pendientes::armar_informe(entorno.servicios.conexiones.compania, fuentes);
        const std::string texto =
            pendientes::escribir_informe(informe, pendientes::Formato::tabla, FormatoRegional{});
        facturas = informe.facturas.size();
        bytes = texto.size();
        benchmark::DoNotOptimize(texto);
    }
    state.counters["facturas"] = static_cast<double>(facturas);
    state.counters["kib_informe"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_Pendientes_10000Facturas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace fe::bench
