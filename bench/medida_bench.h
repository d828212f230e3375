#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "bench/entorno_bench.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/db/conexion.h"
#include "tests/http/simulador_prueba.h"

namespace fe::bench {

// The run's timer: a benchmark starts each run itself.
class TemporizadorNulo : public Temporizador {
public:
    void encender() override {}
    void apagar() override {}
};

// Times `construir` (one document with its queries) per iteration, with the counters viajes_bd
// (database round trips per document), tiempo_bd_ms and bd_pct. The first build, before the
// timing, prepares the statements as the first invoice of a run does.
void medir_documento(benchmark::State& state, const db::Conexion& base,
                     const std::function<void()>& construir);

// A REST channel's send run of `facturas` invoices, repeated each iteration.
struct EnvioRest {
    Envio& envio;
    TransporteHttp& http;
    DatosEnvio datos;
    int facturas;
    // Puts the invoices back to pending and starts a simulator that has accepted nothing yet.
    std::function<std::unique_ptr<prueba::ProcesoSimulador>()> preparar;
    // How many of the invoices hold what the provider returned.
    std::function<long()> enviadas;
};

// Times the runs, with the counters facturas_por_s, viajes_bd_por_factura,
// peticiones_https_por_factura and the shares of the run inside database calls (bd_pct), inside
// HTTPS transfers (https_pct) and the rest (propio_pct). An iteration that stores fewer than all
// the invoices ends the benchmark with an error.
void medir_envio_rest(benchmark::State& state, const db::Conexion& base, const EnvioRest& envio);

// The invoices of the day that hold a CUFE and meet `condicion` (a fixed SQL fragment over
// FACTURAS with its markers bound to `valores`; empty for none).
long con_cufe(Entorno& entorno, const Fecha& dia, const std::string& condicion = "",
              const db::Parametros& valores = {});

}  // namespace fe::bench
