// A send run of 500 pending FACTURA1 invoices against the embedded database and the provider
// simulator over TLS: invoices per second, database round trips and HTTPS requests per invoice,
// and the share of the run spent outside database and HTTPS calls (the program's own overhead).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/entorno_bench.h"
#include "bench/medida_bench.h"
#include "channels/factura1/canal_factura1.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/bucle_esperas.h"

namespace fe::bench {
namespace {

constexpr int kFacturas = 500;
// A day that no fixture invoice uses: the run selects exactly the benchmark's invoices.
constexpr Fecha kDia{2001, 6, 15};

// Back to pending, without the files of the last iteration, and a fresh simulator that has
// accepted nothing yet, so that every iteration sends the same 500 new invoices.
std::unique_ptr<prueba::ProcesoSimulador> preparar_iteracion(Entorno& entorno) {
    std::filesystem::remove_all(entorno.facturacion());
    std::filesystem::create_directories(entorno.facturacion());
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_IMPLICA = ? WHERE FACT_FECHA = ?",
        {db::texto("S"), db::fecha(kDia)});
    auto simulador = std::make_unique<prueba::ProcesoSimulador>(
        std::vector<std::string>{"--user", "factura1-usuario", "--password", "factura1-clave"});
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
        {db::texto(simulador->url("/")), db::texto("FE")});
    return simulador;
}

void BM_EnvioFactura1_500Facturas(benchmark::State& state) {
    Entorno entorno;
    // Copies of FE 104 (two lines), numbered 1001 onwards.
    for (int i = 0; i < kFacturas; ++i) {
        entorno.copiar_factura(4, 10001 + i, std::to_string(1001 + i), kDia, 2);
    }
    TransporteHttp http(entorno.servicios.esperas, ajustes_http(entorno.servicios.ajustes));
    TemporizadorNulo repeticion;
    factura1::CanalFactura1 canal(http);
    Envio envio(entorno.servicios, entorno.sesion, entorno.ui, repeticion,
                Canales{{"FACTURA1", &canal}});
    medir_envio_rest(
        state, entorno.servicios.conexiones.compania,
        EnvioRest{
            envio, http, DatosEnvio{kDia, kDia, "BENCH"}, kFacturas,
            [&entorno] { return preparar_iteracion(entorno); },
            [&entorno] { return con_cufe(entorno, kDia, "FACT_IMPLICA = ?", {db::texto("N")}); }});
}
BENCHMARK(BM_EnvioFactura1_500Facturas)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace fe::bench
