// A send run of 1 000 pending invoices against a Firebird server over loopback (started as the
// server tests start it) beside the same run against the embedded engine: time per invoice in
// each, their ratio, and the network round trips per invoice between the program and the server,
// counted where the client library sends and receives (contador_red.cpp). One channel per
// benchmark, each against the provider simulator over TLS. It needs root, like the server tests.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/contador_red.h"
#include "bench/entorno_bench.h"
#include "channels/dispapeles/canal_dispapeles.h"
#include "channels/factura1/canal_factura1.h"
#include "channels/plemsi/canal_plemsi.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/bucle_esperas.h"
#include "services/db/resultset.h"
#include "tests/app/servidor_firebird.h"
#include "tests/http/simulador_prueba.h"
#include "tests/support/bases_prueba.h"

namespace fe::bench {
namespace {

constexpr int kFacturas = 1000;
// A day that no fixture invoice uses: the run selects exactly the benchmark's invoices.
constexpr Fecha kDia{2001, 8, 20};

class TemporizadorNulo : public Temporizador {
public:
    void encender() override {}
    void apagar() override {}
};

// What differs from one channel to another: the fixture invoice copied, the simulator's
// credentials and path, and where the run hands the invoices.
struct CanalBench {
    const char* pref;
    int origen;  // FACT_ID of the fixture invoice copied
    int lineas;
    int primer_numero;  // inside the prefix's numbering authorization
    std::vector<std::string> opciones_simulador;
    const char* ruta;
    std::function<std::unique_ptr<Canal>(TransporteHttp&)> crear;
    const char* proveedor;  // where the run hands the invoices
};

struct Medida {
    double segundos = 0;
    long viajes_bd = 0;
    long viajes_red = 0;
    long enviadas = 0;
};

// Copies of the fixture invoice through the services' company connection.
void copiar_facturas(Entorno& entorno, const CanalBench& canal) {
    for (int i = 0; i < kFacturas; ++i) {
        entorno.copiar_factura(canal.origen, 100001 + i, std::to_string(canal.primer_numero + i),
                               kDia, canal.lineas);
    }
}

// One run over the invoices of the day, from pending, with a fresh simulator.
Medida medir(Entorno& entorno, const CanalBench& datos) {
    std::filesystem::remove_all(entorno.facturacion());
    std::filesystem::create_directories(entorno.facturacion());
    db::Conexion& base = entorno.servicios.conexiones.compania;
    base.ejecutar(
        "UPDATE FACTURAS SET FACT_CUFE = NULL, FACT_FECHADIAN = NULL, FACT_IMPLICA = ? "
        "WHERE FACT_FECHA = ?",
        {db::texto("S"), db::fecha(kDia)});
    const fe::prueba::ProcesoSimulador simulador(datos.opciones_simulador);
    base.ejecutar("UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = ?",
                  {db::texto(simulador.url(datos.ruta)), db::texto(datos.pref)});

    TransporteHttp http(entorno.servicios.esperas, ajustes_http(entorno.servicios.ajustes));
    const std::unique_ptr<Canal> canal = datos.crear(http);
    const Canales canales{{datos.proveedor, canal.get()}};
    TemporizadorNulo repeticion;
    Envio envio(entorno.servicios, entorno.sesion, entorno.ui, repeticion, canales);

    Medida m;
    const long viajes_bd = base.viajes();
    const long red = viajes_red();
    const auto inicio = std::chrono::steady_clock::now();
    envio.ejecutar(DatosEnvio{kDia, kDia, "BENCH"});
    m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    m.viajes_bd = base.viajes() - viajes_bd;
    m.viajes_red = viajes_red() - red;

    db::ResultSet r;
    r.abrir(base, "SELECT COUNT(*) FROM FACTURAS WHERE FACT_FECHA = ? AND FACT_CUFE IS NOT NULL",
            {db::fecha(kDia)});
    m.enviadas = static_cast<long>(r.campo(0).entero());
    return m;
}

void BM_Servidor(benchmark::State& state, const CanalBench& datos) {
    const std::string impedimento = fe::prueba::ServidorFirebird::impedimento();
    if (!impedimento.empty()) {
        state.SkipWithError(impedimento.c_str());
        return;
    }
    Entorno entorno;
    copiar_facturas(entorno, datos);
    const fe::prueba::ServidorFirebird servidor;
    for (auto _ : state) {
        const Medida embebido = medir(entorno, datos);

        // The same company, its own copy of the files, through the server.
        db::Conexion& base = entorno.servicios.conexiones.compania;
        const std::string archivo = base.parametro("Database");
        base.parametro("Database",
                       "localhost:" + fe::prueba::ruta_compania(servidor.carpeta()).string());
        base.parametro("password", servidor.clave());
        base.conectar();
        entorno.servicios.configuracion.cargar();
        copiar_facturas(entorno, datos);
        const Medida remoto = medir(entorno, datos);
        base.parametro("Database", archivo);
        base.parametro("password", "");
        base.conectar();

        if (embebido.enviadas != kFacturas || remoto.enviadas != kFacturas) {
            state.SkipWithError(("stored " + std::to_string(embebido.enviadas) + " embedded, " +
                                 std::to_string(remoto.enviadas) + " through the server")
                                    .c_str());
            return;
        }
        state.SetIterationTime(remoto.segundos);
        const double n = kFacturas;
        state.counters["ms_factura_embebido"] = 1e3 * embebido.segundos / n;
        state.counters["ms_factura_servidor"] = 1e3 * remoto.segundos / n;
        state.counters["razon_servidor"] = remoto.segundos / embebido.segundos;
        state.counters["viajes_red_por_factura"] = static_cast<double>(remoto.viajes_red) / n;
        state.counters["llamadas_bd_por_factura"] = static_cast<double>(remoto.viajes_bd) / n;
    }
}

const CanalBench kFactura1{
    "FE",
    4,  // FE 104, two lines
    2,
    1001,
    {"--user", "factura1-usuario", "--password", "factura1-clave"},
    "/",
    [](TransporteHttp& h) { return std::make_unique<factura1::CanalFactura1>(h); },
    "FACTURA1"};

const CanalBench kDispapeles{
    "DP",
    41,  // DP 0000007, two lines
    2,
    3001,
    {"--user", "norvia_fe", "--password", "dispapeles-clave", "--token", "dispapeles-token"},
    "/DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json",
    [](TransporteHttp& h) { return std::make_unique<dispapeles::CanalDispapeles>(h); },
    "DISPAPELES"};

const CanalBench kPlemsi{"PL",
                         51,  // PL 3002, three lines
                         3,
                         1001,
                         {"--token", "plemsi-token-api"},
                         "/api/ubl2.1/",
                         [](TransporteHttp& h) { return std::make_unique<plemsi::CanalPlemsi>(h); },
                         "PLEMSI"};

BENCHMARK_CAPTURE(BM_Servidor, Factura1_1000Facturas, kFactura1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Servidor, Dispapeles_1000Facturas, kDispapeles)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Servidor, Plemsi_1000Facturas, kPlemsi)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace fe::bench
