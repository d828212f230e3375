// The real envio-fe with several invoices waiting for their provider at once (EnviosSimultaneos),
// against a simulator whose every answer takes a while: the waits overlap, and what the run leaves
// (codes, pending invoices, messages, the documents sent) is what one invoice at a time leaves.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/bases_prueba.h"
#include "tests/support/instalacion_prueba.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// What a run left behind, to compare a run at 1 with one at 8.
struct Huella {
    std::map<std::string, std::string> cufes;       // by invoice, "" when pending
    std::map<std::string, std::string> documentos;  // what the simulator received, by invoice
    std::set<std::string> mensajes;                 // ERRORESFE.TXT lines, without their time
    std::string salida;                             // --once's line
    int estado = -1;
    int simultaneas = 0;  // the most requests the simulator held at once
};

// ERRORESFE.TXT's lines without their date and time ("2026/12/17,10:42:01,"), in any order.
std::set<std::string> mensajes_sin_hora(const fs::path& archivo) {
    std::set<std::string> r;
    if (!fs::exists(archivo)) {
        return r;
    }
    std::istringstream lineas(prueba::leer_archivo(archivo));
    for (std::string linea; std::getline(lineas, linea);) {
        const std::size_t coma = linea.find(',', linea.find(',') + 1);
        r.insert(coma == std::string::npos ? linea : linea.substr(coma + 1));
    }
    return r;
}

Huella enviar_con(int simultaneos, const std::string& control) {
    prueba::InstalacionPrograma instalacion("simultaneos-" + std::to_string(simultaneos));
    instalacion.preparar({"FE", "PL"});  // FE101 to FE105 (FACTURA1), PL3001, PL3002 (PLEMSI)
    // An issue time before any clock time of the day: the documents do not depend on when they
    // are sent.
    instalacion.ejecutar("UPDATE FACTURAS SET FACT_HORA = '00:00:01'");
    instalacion.ajustes("EnviosSimultaneos=" + std::to_string(simultaneos) + "\n");
    instalacion.control(control);
    const prueba::Resultado r = instalacion.ejecutar_programa(instalacion.argumentos(true));
    return Huella{instalacion.cufes(),
                  instalacion.documentos_pedidos(),
                  mensajes_sin_hora(instalacion.erp() / "ERRORESFE.TXT"),
                  r.salida,
                  r.estado,
                  instalacion.simultaneas()};
}

// Each answer after 0.3 s: accepted, refused, slow, cut halfway, per provider (fewer cuts than
// pass over an address, which the order of the answers would decide).
TEST(Simultaneos, EightInFlightOverlapTheWaitsAndLeaveWhatOneAtATimeLeaves) {
    const char* casos[] = {
        "latencia=0.3\n",
        "latencia=0.3\nescenario.factura=lento\ndemora=0.5\nescenario.plemsi=rechazo\n",
        "latencia=0.3\nescenario.factura=rechazo-99\nescenario.plemsi=cortada\n",
    };
    for (const char* control : casos) {
        SCOPED_TRACE(control);
        const Huella uno = enviar_con(1, control);
        const Huella ocho = enviar_con(8, control);
        EXPECT_EQ(uno.estado, ocho.estado);
        EXPECT_EQ(uno.salida, ocho.salida);
        EXPECT_EQ(uno.cufes.size(), 7u);
        // The codes differ from run to run (the simulator issues new ones); which invoices hold one
        // does not.
        for (const auto& [factura, cufe] : uno.cufes) {
            ASSERT_EQ(ocho.cufes.count(factura), 1u) << factura;
            EXPECT_EQ(cufe.empty(), ocho.cufes.at(factura).empty()) << factura;
        }
        EXPECT_EQ(uno.documentos, ocho.documentos);
        EXPECT_EQ(uno.mensajes, ocho.mensajes);
        // One at a time holds one request at a time; eight hold the waits together.
        EXPECT_EQ(uno.simultaneas, 1);
        EXPECT_GT(ocho.simultaneas, 1);
        EXPECT_LE(ocho.simultaneas, 8);
    }
}

// SIGTERM while four invoices wait for slow answers: those four finish and keep their codes, the
// other three are not started, and the program ends with status 0.
TEST(Simultaneos, ASignalWithInvoicesInFlightLetsThemFinishAndStartsNoOther) {
    prueba::InstalacionPrograma instalacion("simultaneos-senal");
    instalacion.preparar({"FE", "PL"});
    instalacion.ajustes("EnviosSimultaneos=4\n");
    // The sign-in answers at once, every invoice after two seconds.
    instalacion.control("escenario.factura=lento\nescenario.plemsi=lento\ndemora=2\n");
    auto programa = instalacion.iniciar(instalacion.argumentos(true));
    ASSERT_TRUE(instalacion.esperar_pedidas(4, seconds(20)));
    programa->senal(SIGTERM);
    const prueba::Resultado r = programa->esperar(seconds(30));
    EXPECT_EQ(r.estado, 0) << r.error;
    EXPECT_EQ(r.salida,
              "Env\u00edo detenido: 4 enviadas, 0 rechazadas, 3 omitidas, 3 pendientes\n");

    const std::vector<std::string> pedidas = instalacion.facturas_pedidas();
    ASSERT_EQ(pedidas.size(), 4u);
    const std::map<std::string, std::string> emitidas = instalacion.emitidas();
    int con_cufe = 0;
    for (const auto& [factura, cufe] : instalacion.cufes()) {
        const bool pedida = std::count(pedidas.begin(), pedidas.end(), factura) == 1;
        EXPECT_EQ(cufe, pedida ? emitidas.at(factura) : "") << factura;
        con_cufe += cufe.empty() ? 0 : 1;
    }
    EXPECT_EQ(con_cufe, 4);
}

}  // namespace
}  // namespace fe
