// Drawing the graphic representation of an HKA invoice: the print rows turned into the layout's
// texts and the PDF drawn (QPdfWriter, fonts, the QR code) and written, for a 20-line invoice (one
// page) and a 200-line one (ten pages).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/entorno_bench.h"
#include "report/contenido.h"
#include "report/formato.h"
#include "report/representacion.h"
#include "report/texto_qr.h"
#include "services/db/resultset.h"

namespace fe::bench {
namespace {

// Fonts need a QGuiApplication; one for the benchmark program, offscreen.
void aplicacion_grafica() {
    static std::unique_ptr<QGuiApplication> aplicacion;
    if (!aplicacion) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char nombre[] = "fe_bench";
        static char* argv[] = {nombre, nullptr};
        aplicacion = std::make_unique<QGuiApplication>(argc, argv);
    }
}

void BM_RepresentacionGrafica(benchmark::State& state) {
    aplicacion_grafica();
    const int lineas = static_cast<int>(state.range(0));
    Entorno entorno;
    // A copy of HK 501 with its lines taken in turn.
    entorno.copiar_factura(30, 30001, "700", Fecha{2001, 6, 16}, lineas);
    const std::optional<report::Formato> formato =
        report::leer_formato(entorno.servicios.conexiones.compania, "HKP");
    if (!formato) {
        state.SkipWithError("the fixture has no HKP layout");
        return;
    }
    db::ResultSet filas;
    filas.abrir(entorno.servicios.conexiones.compania, "SELECT * FROM impr_factura(30001, 'N')");
    report::DatosQr qr;
    qr.NumFac = "HK700";
    qr.CUFE = std::string(96, 'a');
    const report::Leyendas leyendas{"HK700", qr.CUFE, "VEINTE MIL NOVECIENTOS PESOS  M/CTE",
                                    report::texto_qr(qr)};
    const std::filesystem::path pdf = entorno.facturacion() / "FVHK700.PDF";

    for (auto _ : state) {
        const report::ContenidoFactura contenido =
            report::leer_contenido(*formato, filas, entorno.servicios.ajustes.regional);
        report::dibujar_representacion(*formato, contenido, leyendas, pdf, entorno.ui);
    }
    state.counters["paginas"] = (lineas + formato->max_lineas - 1) / formato->max_lineas;
    state.counters["kib"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1024.0;
}
BENCHMARK(BM_RepresentacionGrafica)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fe::bench
