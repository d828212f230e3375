#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/hka/canal_hka.h"
#include "run/envio.h"
#include "services/servicios.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe::hka::prueba {

// One call the simulator library recorded.
struct LlamadaGrabada {
    std::string funcion;  // "EnviarCustom" or "EnviarArchivo"
    std::vector<std::string> textos;
    int entero = 0;
};

// A channel for the other providers that only notes the invoices it is handed, to show that the
// run reaches them whatever the HKA component did.
class CanalAnotador : public Canal {
public:
    std::vector<std::string> facturas;  // pref_pre + fact_numero
    Tarea<Resultado> enviar(ContextoCanal& c) override {
        facturas.push_back(c.fila.pref_pre + c.fila.fact_numero);
        co_return Resultado{};
    }
};

// The invoice row as the channel leaves it.
struct EstadoFactura {
    std::string cufe;
    std::string fecha_dian;
    std::string implica;
    long long estado = 0;
};

// A fresh copy of the fixture databases, the services signed in with LibreriaHKA pointing at
// the simulator library, the real send run with the HKA channel (the helper as built) and, for
// FACTURA1, a CanalAnotador. The simulator records into a folder of the test and reads its
// control file there.
//
// The channel's working folders and ERRORESREMESA.TXT are beside the test program, as beside the
// real one: each test uses a user name of its own (so its per-user folders are its own, removed
// at the end), and reads only the error lines written since it started. The tests that write there
// run one at a time (CTest resource lock).
class CanalHkaPrueba : public ::testing::Test {
protected:
    CanalHkaPrueba();
    ~CanalHkaPrueba() override;

    // Rebuilds the services with other program settings (LibreriaHKA, TiempoHKA,
    // TiempoHKAParada).
    void ajustes(const std::string& libreria, int tiempo, int tiempo_parada = 10);
    // Rewrites the simulator's control file (see tools/hka/simulador/control.h).
    void control(const std::string& lineas);
    void ejecutar(const std::string& sql, const db::Parametros& parametros);
    void configurar(const std::string& propiedad, const std::string& valor);

    // A send run over the dates of the two invoices (inclusive). HK 501 (id 30) is the only HKA
    // invoice of its day, HK 0001001 (id 31) the only one of the day before.
    // `durante`, when given, runs on a thread of its own beside the run (to ask it to stop), and
    // has ended before the run is gone.
    void enviar(int desde_id, int hasta_id, const std::function<void(Envio&)>& durante = nullptr);
    void enviar_501() { enviar(30, 30); }
    void enviar_1001() { enviar(31, 31); }
    // Another pending HKA invoice like HK 501, same day and lines, with its own id and number.
    void copiar_501(int fact_id, const std::string& numero);
    // Waits until the simulator has recorded that many calls of the function; false after the
    // time.
    bool esperar_llamadas(const std::string& funcion, std::size_t cuantas,
                          std::chrono::seconds plazo) const;
    // The texts the run showed on the status line (its messages), in order.
    std::vector<std::string> mensajes() const;

    EstadoFactura estado(int fact_id);
    // The simulator's calls, in order.
    std::vector<LlamadaGrabada> llamadas() const;
    // The invoices it accepted: PREF NUM to CUFE.
    std::map<std::string, std::string> aceptadas() const;
    // The error lines written since the test started, without their date and time.
    std::vector<std::string> errores() const;

    // This test's per-user folder of a seller code (1: HK 501, 2: HK 0001001).
    std::filesystem::path carpeta_usuario(const std::string& vendedor) const;
    // The installation folder (where the run keeps its CUFE journal), made by the tests that
    // need it.
    std::filesystem::path instalacion() const { return dir_ / "erp"; }

    fe::prueba::CarpetaTemporal dir_{"fe-hka"};
    fe::prueba::RegistroPrueba registro_;
    const std::string usuario_unico_;  // the user name of this test's folders
    std::string usuario_;              // the user name of the runs
    std::filesystem::path log_;
    std::uintmax_t log_inicial_ = 0;
    fe::prueba::UiGrabadora ui_;
    Reloj reloj_;
    std::unique_ptr<fe::prueba::ServiciosPrueba> servicios_;
    DatosSesion sesion_;
    CanalHka canal_{FE_AUXILIAR_HKA};
    CanalAnotador otros_;
};

}  // namespace fe::hka::prueba
