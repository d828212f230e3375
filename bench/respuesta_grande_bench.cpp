// One invoice of each REST channel whose provider answers its call with 99 MB (decoded), just
// under the client's limit of 100 000 000 bytes, through the real send run: the peak resident
// memory the answer adds to the program, against the size of the answer, and what the request log
// grows by. The answer is refused or unread by every channel (it holds none of their keys), so the
// invoice stays pending and the next iteration sends it again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/entorno_bench.h"
#include "bench/medida_bench.h"
#include "channels/dispapeles/canal_dispapeles.h"
#include "channels/factura1/canal_factura1.h"
#include "channels/plemsi/canal_plemsi.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/bucle_esperas.h"
#include "tests/http/simulador_prueba.h"

namespace fe::bench {
namespace {

constexpr long long kRespuesta = 99000000;
constexpr double kMib = 1024.0 * 1024.0;

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
long long estado_kb(const std::string& nombre) {
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea)) {
        if (linea.rfind(nombre + ":", 0) == 0) {
            return std::stoll(linea.substr(nombre.size() + 1));
        }
    }
    return -1;
}

// Starts the peak (VmHWM) again from the current resident memory.
void reiniciar_pico() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Whether the request log holds the entry of an answer of kRespuesta bytes, cut at 64 KiB.
bool respuesta_recibida(const std::filesystem::path& log) {
    std::ifstream f(log, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return texto.find(" de " + std::to_string(kRespuesta) + " bytes>") != std::string::npos;
}

struct CasoCanal {
    const char* prefijo;
    int origen;  // the fixture invoice copied
    Fecha dia;   // a day no fixture invoice uses: the run selects the copy alone
    std::string ruta;
    int cual;  // 1 FACTURA1, 2 DISPAPELES, 3 PLEMSI
};

void medir(benchmark::State& state, const CasoCanal& c) {
    Entorno entorno;
    entorno.copiar_factura(c.origen, 30001, "1001", c.dia, 2);
    TransporteHttp http(entorno.servicios.esperas, ajustes_http(entorno.servicios.ajustes));
    TemporizadorNulo repeticion;
    factura1::CanalFactura1 factura1(http);
    dispapeles::CanalDispapeles dispapeles(http);
    plemsi::CanalPlemsi plemsi(http);
    Canales canales;
    if (c.cual == 1) {
        canales["FACTURA1"] = &factura1;
    } else if (c.cual == 2) {
        canales["DISPAPELES"] = &dispapeles;
    } else {
        canales["PLEMSI"] = &plemsi;
    }
    Envio envio(entorno.servicios, entorno.sesion, entorno.ui, repeticion, canales);
    // The answer of the invoice call only: a FACTURA1 sign-in is answered as usual.
    fe::prueba::ProcesoSimulador simulador(
        {"--scenario", "grande", "--size", std::to_string(kRespuesta)});
    entorno.servicios.conexiones.compania.ejecutar(
        "UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
        {db::texto(simulador.url(c.ruta)), db::texto(c.prefijo)});
    const std::filesystem::path log = entorno.facturacion() / "LOGREST.TXT";

    double pico = 0;
    double log_mib = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove(log, ec);
        const long long antes_kb = estado_kb("VmRSS");
        reiniciar_pico();
        state.ResumeTiming();

        envio.ejecutar(DatosEnvio{c.dia, c.dia, "BENCH"});

        state.PauseTiming();
        pico = std::max(pico, static_cast<double>(estado_kb("VmHWM") - antes_kb) * 1024.0);
        log_mib = static_cast<double>(std::filesystem::file_size(log, ec)) / kMib;
        // A transfer that failed would leave a small peak that measures nothing: the entry must
        // show the whole answer received and cut.
        if (!respuesta_recibida(log)) {
            state.SkipWithError("the request log shows no answer of the full size");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["respuesta_mib"] = static_cast<double>(kRespuesta) / kMib;
    state.counters["pico_mib"] = pico / kMib;
    state.counters["pico_por_respuesta"] = pico / static_cast<double>(kRespuesta);
    state.counters["log_mib"] = log_mib;
}

void BM_RespuestaGrande_Factura1(benchmark::State& state) {
    medir(state, CasoCanal{"FE", 4, Fecha{2001, 8, 1}, "/", 1});
}
void BM_RespuestaGrande_Dispapeles(benchmark::State& state) {
    medir(state, CasoCanal{"DP", 41, Fecha{2001, 8, 2},
                           "/DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json", 2});
}
void BM_RespuestaGrande_Plemsi(benchmark::State& state) {
    medir(state, CasoCanal{"PL", 51, Fecha{2001, 8, 3}, "/api/ubl2.1/", 3});
}

BENCHMARK(BM_RespuestaGrande_Factura1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RespuestaGrande_Dispapeles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RespuestaGrande_Plemsi)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace fe::bench
