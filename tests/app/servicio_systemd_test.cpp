// The real envio-fe as systemd runs it: what it says on the socket that NOTIFY_SOCKET names, the
// metrics file read back by the Prometheus client's own parser, and the authorization warning
// once a day.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/aplicacion.h"
#include "tests/run/canal_grabador.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/instalacion_prueba.h"
#include "tests/support/registro_prueba.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A datagram socket bound to a path, as systemd's notification socket.
class SocketAvisos {
public:
    explicit SocketAvisos(fs::path ruta) : ruta_(std::move(ruta)) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un dir{};
        dir.sun_family = AF_UNIX;
        std::strncpy(dir.sun_path, ruta_.c_str(), sizeof dir.sun_path - 1);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) {
            ADD_FAILURE() << "no socket at " << ruta_;
        }
    }
    ~SocketAvisos() {
        ::close(fd_);
        ::unlink(ruta_.c_str());
    }
    SocketAvisos(const SocketAvisos&) = delete;
    SocketAvisos& operator=(const SocketAvisos&) = delete;

    const fs::path& ruta() const { return ruta_; }

    // Every datagram received so far, in order.
    std::vector<std::string> recibidos() {
        std::vector<std::string> r;
        char bloque[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, bloque, sizeof bloque, 0);
            if (n < 0) {
                break;
            }
            r.emplace_back(bloque, static_cast<std::size_t>(n));
        }
        return r;
    }

private:
    fs::path ruta_;
    int fd_ = -1;
};

long contar(const std::vector<std::string>& v, const std::string& que) {
    return std::count(v.begin(), v.end(), que);
}

class ServicioSystemdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Today: FE101 and FE102; the other invoices ten days ago (pending, outside the
        // unattended range).
        instalacion.preparar({"FE"});
        instalacion.ejecutar(
            "UPDATE FACTURAS SET FACT_FECHA = CURRENT_DATE - 10 WHERE FACT_ID > 2");
    }

    // The samples of a metrics file as the Prometheus client library parses it: one line each,
    // name, labels as JSON, value.
    prueba::Salida parsear(const fs::path& archivo) const {
        const fs::path guion = instalacion.carpeta() / "parsear.py";
        prueba::escribir_archivo(
            guion,
            "import json, sys\n"
            "from prometheus_client.parser import text_string_to_metric_families\n"
            "texto = open(sys.argv[1], encoding='utf-8').read()\n"
            "for familia in text_string_to_metric_families(texto):\n"
            "    for m in familia.samples:\n"
            "        print(familia.type, m.name + json.dumps(m.labels, sort_keys=True, "
            "ensure_ascii=False), int(m.value))\n");
        return prueba::ejecutar("/usr/bin/python3 " + prueba::citar_shell(guion.string()) + " " +
                                prueba::citar_shell(archivo.string()));
    }

    prueba::InstalacionPrograma instalacion{"systemd"};
};

TEST_F(ServicioSystemdTest, ReadyAfterTheSignInAWatchdogPingPerInvoiceAndTheRunsStatus) {
    SocketAvisos avisos(instalacion.carpeta() / "notify.sock");
    auto programa = instalacion.iniciar(
        instalacion.argumentos(true),
        {{"NOTIFY_SOCKET", avisos.ruta().string()}, {"WATCHDOG_USEC", "600000000"}});
    const prueba::Resultado r = programa->esperar(seconds(60));
    ASSERT_EQ(r.estado, 0) << r.error;

    const std::vector<std::string> dichos = avisos.recibidos();
    ASSERT_FALSE(dichos.empty());
    EXPECT_EQ(dichos.front(), "READY=1");
    EXPECT_EQ(contar(dichos, "READY=1"), 1);
    EXPECT_EQ(contar(dichos, "WATCHDOG=1"), 2);  // FE101, FE102
    const std::string& estado = dichos.back();
    EXPECT_EQ(estado.rfind("STATUS=\u00faltima ejecuci\u00f3n ", 0), 0u) << estado;
    EXPECT_EQ(estado.substr(estado.size() - std::string(": 2 enviadas, 0 pendientes").size()),
              ": 2 enviadas, 0 pendientes")
        << estado;

    // Outside systemd it says nothing, and works as before.
    instalacion.ejecutar("UPDATE FACTURAS SET FACT_CUFE = NULL WHERE FACT_ID IN (1, 2)");
    const prueba::Resultado fuera =
        instalacion.iniciar(instalacion.argumentos(true))->esperar(seconds(60));
    EXPECT_EQ(fuera.estado, 0) << fuera.error;
    EXPECT_TRUE(avisos.recibidos().empty());
}

TEST_F(ServicioSystemdTest, TheMetricsFileParsesAndTheWarningIsWrittenOnceADay) {
    const fs::path carpeta = instalacion.carpeta() / "textfile";
    fs::create_directories(carpeta);
    const fs::path archivo = carpeta / "envio_fe.prom";
    instalacion.ajustes("ArchivoMetricas=" + archivo.string() + "\n");
    // A resolution number with the characters a label value must escape.
    instalacion.ejecutar(
        "UPDATE AUTORIZACIONES SET AUTO_NUMERO = 'R\"1\\2', AUTO_VENCE = CURRENT_DATE + 10 "
        "WHERE PREF_PRE = 'FE'");

    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const prueba::Resultado r =
            instalacion.iniciar(instalacion.argumentos(true))->esperar(seconds(60));
        ASSERT_EQ(r.estado, 0) << r.error;
    }
    // Only the file itself in the folder: the temporary one was renamed over it.
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta)) {
        nombres.push_back(e.path().filename().string());
    }
    EXPECT_EQ(nombres, std::vector<std::string>{"envio_fe.prom"});

    const prueba::Salida muestras = parsear(archivo);
    ASSERT_EQ(muestras.estado, 0) << muestras.texto;
    const std::string& t = muestras.texto;
    for (const std::string linea : {
             // The second run found nothing left to send.
             "counter envio_fe_facturas_enviadas_total{} 0",
             "counter envio_fe_facturas_rechazadas_total{} 0",
             "gauge envio_fe_ultima_ejecucion_correcta{} 1",
             // FE103 to FE105, and FE92 and FE93 (no customer rows), of ten days ago.
             "gauge envio_fe_facturas_pendientes{\"canal\": \"FACTURA1\"} 5",
             "gauge envio_fe_facturas_pendientes{\"canal\": \"HKA\"} 2",
             "gauge envio_fe_facturas_pendientes{\"canal\": \"ninguno\"} 1",
             "gauge envio_fe_autorizacion_dias_restantes{\"autorizacion\": \"R\\\"1\\\\2\", "
             "\"prefijo\": \"FE\"} 10",
             "gauge envio_fe_autorizacion_numeros_restantes{\"autorizacion\": \"R\\\"1\\\\2\", "
             "\"prefijo\": \"FE\"} 4895",
         }) {
        EXPECT_NE(t.find(linea + "\n"), std::string::npos) << linea << "\n" << t;
    }
    // The code the first run stored is in the journal, settled.
    EXPECT_NE(t.find("gauge envio_fe_cufe_guardado_segundos{\"canal\": \"FACTURA1\"} "),
              std::string::npos)
        << t;
    const auto inicio = [&t](const std::string& nombre) {
        const std::size_t p = t.find(nombre + "{} ");
        return p == std::string::npos ? 0LL : std::atoll(t.c_str() + p + nombre.size() + 3);
    };
    const long long ahora = static_cast<long long>(std::time(nullptr));
    EXPECT_LE(std::llabs(inicio("envio_fe_ultima_ejecucion_segundos") - ahora), 120);

    // Two runs on the same day, two processes: each flagged authorization warned once (every
    // prefix's: the fixture's expire within 30 days, PL's has expired).
    const std::string log = prueba::leer_archivo(instalacion.erp() / "ERRORESFE.TXT");
    const auto veces = [&log](const std::string& texto) {
        std::size_t n = 0;
        for (std::size_t p = log.find(texto); p != std::string::npos; p = log.find(texto, p + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(veces("Autorizaci\xF3n R\"1\\2 del prefijo FE: vence en menos de 30 d\xED"
                    "as"),
              1u)
        << log;
    EXPECT_EQ(veces("Autorizaci\xF3n "), 5u) << log;
}

// The repetition timer speaks to the watchdog at every tick, before and after a sign-in.
TEST(ServicioSystemdTimer, EveryTickPingsTheWatchdog) {
    prueba::CarpetaTemporal dir("fe-systemd-timer");
    const prueba::RegistroPrueba registro(dir / "registro.ini", (dir / "erp").string());
    SocketAvisos avisos(dir / "notify.sock");
    setenv("NOTIFY_SOCKET", avisos.ruta().c_str(), 1);
    setenv("WATCHDOG_USEC", "600000000", 1);
    prueba::CanalesGrabadores canales;
    std::ostringstream errores;
    auto app = std::make_unique<Aplicacion>(Argumentos{}, canales.canales(), errores);
    struct Limpieza {
        ~Limpieza() {
            unsetenv("NOTIFY_SOCKET");
            unsetenv("WATCHDOG_USEC");
        }
    } limpieza;
    auto* repeticion = app->ventana().findChild<QTimer*>(QStringLiteral("repeticion"));
    ASSERT_NE(repeticion, nullptr);
    QMetaObject::invokeMethod(repeticion, "timeout");
    QMetaObject::invokeMethod(repeticion, "timeout");

    const std::vector<std::string> dichos = avisos.recibidos();
    EXPECT_EQ(contar(dichos, "WATCHDOG=1"), 2) << ::testing::PrintToString(dichos);
    // No sign-in, no READY; each run (ended at once by the missing database) says so.
    EXPECT_EQ(contar(dichos, "READY=1"), 0);
    ASSERT_FALSE(dichos.empty());
    EXPECT_NE(dichos.back().find("interrumpida por un error"), std::string::npos) << dichos.back();
}

}  // namespace
}  // namespace fe
