// A backlog sent against providers whose every answer takes 0.3 s, with EnviosSimultaneos 1, 4, 8
// and 16: 200 invoices of each REST channel and 100 HKA invoices. Reported per run: the time, the
// floor (requests x 0.3 s / N), their ratio, and the most requests the simulator held at once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/entorno_bench.h"
#include "bench/medida_bench.h"
#include "channels/dispapeles/canal_dispapeles.h"
#include "channels/factura1/canal_factura1.h"
#include "channels/hka/canal_hka.h"
#include "channels/plemsi/canal_plemsi.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "tests/support/carpeta_temporal.h"

namespace fe::bench {
namespace {

namespace fs = std::filesystem;

// In seconds. One value feeds the HTTP simulator's option, the HKA control file and the floor, so
// the measured delay and the computed one cannot drift apart.
constexpr double kLatencia = 0.3;  // seconds
constexpr int kFacturasRest = 200;
constexpr int kFacturasHka = 100;
// A day that no fixture invoice uses: the run selects exactly the benchmark's invoices.
constexpr Fecha kDia{2001, 6, 17};

// The values index both the table in caso() and the canales array in BM_Simultaneos, and are
// passed as the benchmark's first argument: the three must keep this order.
enum CanalBench { kFactura1, kDispapeles, kPlemsi, kHka };

struct Caso {
    const char* proveedor;              // the channel's name in the provider list
    const char* prefijo;                // its authorization's prefix
    int origen;                         // the fixture invoice copied
    int numero;                         // where the copies' numbers start
    // Multiplies the floor: FACTURA1 counts two per invoice, the others one.
    int peticiones;                     // per invoice
    const char* ruta;                   // the service's path at the simulator
    // Stays empty for HKA, which starts no simulator process.
    std::vector<std::string> opciones;  // the simulator's
};

// The index is not checked: canal must be one of the CanalBench values. The table is built once,
// so the reference stays valid for the whole program.
const Caso& caso(int canal) {
    static const Caso casos[] = {
        {"FACTURA1",
         "FE",
         4,
         1001,
         2,
         "/",
         {"--user", "factura1-usuario", "--password", "factura1-clave"}},
        {"DISPAPELES",
         "DP",
         41,
         3001,
         1,
         "/DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json",
         {"--user", "norvia_fe", "--password", "dispapeles-clave", "--token", "dispapeles-token"}},
        {"PLEMSI", "PL", 51, 1001, 1, "/api/ubl2.1/", {}},
        {"HKA", "HK", 30, 600, 1, "", {}},
    };
    return casos[canal];
}

// Gives 0 when the file is missing or does not start with a number, so a count of 0 in the report
// means that nothing was read.
int leer_entero(const fs::path& archivo) {
    std::ifstream f(archivo);
    int n = 0;
    f >> n;
    return n;
}

void BM_Simultaneos(benchmark::State& state) {
    const int canal = static_cast<int>(state.range(0));
    const int simultaneos = static_cast<int>(state.range(1));
    const Caso& c = caso(canal);
    const int facturas = canal == kHka ? kFacturasHka : kFacturasRest;

    // The settings are completed before Entorno is built from them.
    Ajustes ajustes = ajustes_simulador();
    ajustes.envios_simultaneos = simultaneos;
    prueba::CarpetaTemporal grabacion_hka("fe-bench-hka");
    if (canal == kHka) {
        ajustes.libreria_hka = FE_SIMULADOR_HKA;
        const fs::path control = grabacion_hka / "control.txt";
        // The temporary stream closes at the end of the statement, so "demora=0.3" is on disk
        // before the run can read it.
        std::ofstream(control) << "demora=" << kLatencia << "\n";
        ::setenv("HKA_SIM_CONTROL", control.c_str(), 1);
        ::setenv("HKA_SIM_GRABACION", grabacion_hka.ruta().c_str(), 1);
    }
    Entorno entorno(ajustes);
    // All copies share kDia, the key by which the run, the reset to pending and the final count
    // find them.
    for (int i = 0; i < facturas; ++i) {
        entorno.copiar_factura(c.origen, 40001 + i, std::to_string(c.numero + i), kDia, 2);
    }
    TransporteHttp http(entorno.servicios.esperas, ajustes_http(entorno.servicios.ajustes));
    factura1::CanalFactura1 factura1(http);
    dispapeles::CanalDispapeles dispapeles(http);
    plemsi::CanalPlemsi plemsi(http);
    hka::CanalHka hka(FE_AUXILIAR_HKA);
    // Same order as CanalBench. All four channels are built, but the run is given only the one
    // under test.
    Canal* const canales[] = {&factura1, &dispapeles, &plemsi, &hka};
    TemporizadorNulo repeticion;
    Envio envio(entorno.servicios, entorno.sesion, entorno.ui, repeticion,
                Canales{{c.proveedor, canales[canal]}});
    const DatosEnvio datos{kDia, kDia, "BENCH" + std::to_string(::getpid())};

    int mayor = 0;
    double segundos = 0;
    // The simulator records nothing but the most requests it held at once.
    prueba::CarpetaTemporal grabacion("fe-bench-sim");
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the CUFE makes every copy pending again, so that each iteration sends the full
        // backlog.
        entorno.servicios.conexiones.compania.ejecutar(
            "UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_FECHA = ?", {db::fecha(kDia)});
        std::filesystem::remove_all(entorno.facturacion());
        std::filesystem::create_directories(entorno.facturacion());
        std::unique_ptr<prueba::ProcesoSimulador> simulador;
        std::vector<std::string> opciones = c.opciones;
        // to_string gives "0.300000" here.
        opciones.insert(opciones.end(), {"--latency", std::to_string(kLatencia), "--record",
                                         grabacion.ruta().string()});
        // HKA goes through the simulated library set above, so there is no process to start and no
        // URL to store.
        if (canal != kHka) {
            simulador = std::make_unique<prueba::ProcesoSimulador>(opciones);
            entorno.servicios.conexiones.compania.ejecutar(
                "UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                {db::texto(simulador->url(c.ruta)), db::texto(c.prefijo)});
        }
        state.ResumeTiming();

        // Timed by hand around the send alone; the counters below use this sum, not the
        // framework's clock.
        const auto inicio = std::chrono::steady_clock::now();
        envio.ejecutar(datos);
        segundos +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();

        state.PauseTiming();
        const long enviadas = con_cufe(entorno, kDia);
        // A run that stored fewer invoices would finish sooner and look faster than it is.
        if (enviadas != facturas) {
            state.SkipWithError(
                ("sent " + std::to_string(enviadas) + " of " + std::to_string(facturas)).c_str());
        }
        // The simulator is ended before its count is read; for HKA the pointer is null and this
        // does nothing.
        simulador.reset();
        mayor = leer_entero((canal == kHka ? grabacion_hka.ruta() : grabacion.ruta()) /
                            "simultaneas.txt");
        state.ResumeTiming();
    }
    // The time if N requests were always in flight and nothing else cost time. FACTURA1 with N =
    // 4: 200 x 2 x 0.3 / 4 = 30 s; HKA with N = 16: 100 x 1 x 0.3 / 16 = 1.875 s.
    const double piso = facturas * c.peticiones * kLatencia / simultaneos;
    const double tiempo = segundos / static_cast<double>(state.iterations());
    state.counters["tiempo_s"] = tiempo;
    state.counters["piso_s"] = piso;
    // 1.0 is the ideal: 33 s over a floor of 30 s gives 1.1, a tenth lost to the program's own
    // work or to idle slots.
    state.counters["tiempo_sobre_piso"] = tiempo / piso;
    state.counters["simultaneas"] = mayor;
    ::unsetenv("HKA_SIM_CONTROL");
    ::unsetenv("HKA_SIM_GRABACION");
}
// Four channels by four values of N make 16 runs. One iteration each, since FACTURA1 with N = 1
// already has a floor of 120 s.
BENCHMARK(BM_Simultaneos)
    ->ArgNames({"canal", "N"})
    ->ArgsProduct({{kFactura1, kDispapeles, kPlemsi, kHka}, {1, 4, 8, 16}})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace fe::bench
