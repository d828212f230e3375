// A provider address that takes the connection and never answers, through the program's own
// channels and HTTPS clients (their time-out shortened to one second): after three time-outs in a
// row the rest of that address's invoices are passed over for the run, with one message.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "app/canales_programa.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/bucle_esperas.h"
#include "services/text/codigo.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/temporizador_nulo.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using Reloj_ = std::chrono::steady_clock;

// A port of 127.0.0.1 whose connections the system completes and nobody ever answers.
class PuertoMudo {
public:
    PuertoMudo() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof dir;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) {
            ADD_FAILURE() << "no listening socket";
        }
        puerto_ = ntohs(dir.sin_port);
    }
    ~PuertoMudo() { close(fd_); }
    PuertoMudo(const PuertoMudo&) = delete;
    PuertoMudo& operator=(const PuertoMudo&) = delete;

    int puerto() const { return puerto_; }

private:
    int fd_ = -1;
    int puerto_ = 0;
};

AjustesHttp con_tiempo(AjustesHttp a) {
    a.tiempo_max = std::chrono::seconds(1);
    return a;
}

TEST(Caida, ThreeTimeOutsInARowPassOverTheRestOfTheAddresssInvoicesForTheRun) {
    prueba::CarpetaTemporal dir("fe-caida");
    prueba::crear_bases(dir.ruta());
    fs::create_directories(dir / "erp/Facturacion");
    const prueba::RegistroPrueba registro(dir / "registro.ini", (dir / "erp").string());
    prueba::UiGrabadora ui;
    Reloj reloj;
    // One invoice after the other: with several in flight, those already under way when the
    // third time-out comes end too.
    Ajustes ajustes;
    ajustes.envios_simultaneos = 1;
    prueba::ServiciosPrueba servicios(ui, ajustes, reloj);
    DatosSesion sesion;
    TransporteHttp http(servicios.esperas, con_tiempo(ajustes_http(servicios.ajustes)));
    CanalesPrograma canales(http);
    prueba::TemporizadorNulo repeticion;
    Envio envio(servicios, sesion, ui, repeticion, canales.canales());
    prueba::abrir_compania(servicios, dir.ruta());
    prueba::identidad_compania(sesion);

    const PuertoMudo mudo;
    const std::string direccion = "https://127.0.0.1:" + std::to_string(mudo.puerto());
    servicios.conexiones.compania.ejecutar(
        "UPDATE AUTORIZACIONES SET AUTO_URL = ? WHERE PREF_PRE = 'FE'",
        {db::texto(direccion + "/")});
    // The range holds FE101 to FE105 only.
    servicios.conexiones.compania.ejecutar(
        "UPDATE FACTURAS SET FACT_FECHA = DATE '2001-01-01' WHERE PREF_PRE <> 'FE'");
    const Fecha hoy = reloj.ahora().fecha;

    const auto inicio = Reloj_::now();
    envio.ejecutar(DatosEnvio{Fecha{hoy.anio - 1, 1, 1}, hoy, "CAJERO"});
    const auto tardo = Reloj_::now() - inicio;

    // Three sign-ins waited their second each; the other two invoices cost nothing.
    EXPECT_GE(tardo, std::chrono::seconds(3));
    EXPECT_LT(tardo, std::chrono::seconds(6));
    EXPECT_EQ(envio.resumen().enviadas, 0);
    EXPECT_EQ(envio.resumen().rechazadas, 3);
    EXPECT_EQ(envio.resumen().omitidas, 2);
    EXPECT_EQ(envio.resumen().pendientes, 5);
    std::vector<std::string> mensajes;
    for (const std::string& e : ui.eventos) {
        if (e.rfind("status:", 0) == 0) {
            mensajes.push_back(win1252_a_utf8(e.substr(7)));
        }
    }
    const std::string aviso =
        "Sin respuesta de " + direccion +
        " (tiempo agotado) en 3 intentos seguidos: las dem\u00e1s facturas de "
        "FACTURA1 para esa direcci\u00f3n quedan pendientes hasta el "
        "pr\u00f3ximo env\u00edo";
    EXPECT_EQ(std::count(mensajes.begin(), mensajes.end(), aviso), 1)
        << ::testing::PrintToString(mensajes);
}

}  // namespace
}  // namespace fe
