#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/canales_programa.h"
#include "channels/plemsi/canal_plemsi.h"
#include "http/clientes_http.h"
#include "run/envio.h"
#include "services/dm.h"
#include "tests/http/simulador_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe::plemsi::prueba {

using fe::prueba::PeticionGrabada;

// The bearer token of the fixture's PLEMSI authorization (AUTO_TOKENEMP), which the simulator
// expects.
inline constexpr const char* kToken = "plemsi-token-api";

// The PLEMSI provider of one test: a simulator of its own, so that what it remembers as accepted
// starts empty, with its record folder and its control file.
class ProveedorPlemsi {
public:
    explicit ProveedorPlemsi(const std::filesystem::path& carpeta);

    // Rewrites the control file (clave=valor lines; see tools/sim/control.h).
    void control(const std::string& lineas);
    std::string url(const std::string& ruta) const { return proceso_.url(ruta); }
    int puerto() const { return proceso_.puerto(); }

    // The requests received, in order.
    std::vector<PeticionGrabada> peticiones() const;
    // The documents it accepted: prefix and number to code.
    std::map<std::string, std::string> aceptadas() const;

private:
    std::filesystem::path grabacion_;
    std::filesystem::path archivo_control_;
    fe::prueba::ProcesoSimulador proceso_;
};

// A value of a recorded request's header, or "" when it has none.
std::string cabecera(const PeticionGrabada& p, const std::string& nombre);

class TemporizadorNulo : public Temporizador {
public:
    void encender() override {}
    void apagar() override {}
};

// A fresh copy of the fixture databases with the PLEMSI authorization pointed at a simulator of its
// own ("/api/ubl2.1/"), an installation folder with "Facturacion" named by a registry file, the
// data module signed in, and the real send run with the PLEMSI channel and a recording Ui.
class CanalPrueba : public ::testing::Test {
protected:
    CanalPrueba();

    // A statement on the company database, its values bound.
    void ejecutar(const std::string& sql, const db::Parametros& parametros = {});
    void direccion(const std::string& auto_url);

    // A send run over the dates of the two invoices (inclusive). Only the PLEMSI channel exists
    // here: the other invoices of the range are passed over.
    void enviar(int desde_id, int hasta_id);
    // A run that takes PL 3001 alone (the only PLEMSI invoice of its day).
    void enviar_3001() { enviar(50, 50); }

    struct EstadoFactura {
        std::string cufe;
        std::string implica;
        std::string fecha_dian;
    };
    EstadoFactura estado(int fact_id);

    // The texts given through mensaje_FE during the runs, in order (UTF-8).
    std::vector<std::string> mensajes() const;
    // The request log (UTF-8); "" when it was not written.
    std::string log_rest() const;
    std::string errores_fe() const;

    fe::prueba::CarpetaTemporal dir_{"fe-plemsi-canal"};
    std::filesystem::path instalacion_;
    fe::prueba::RegistroPrueba registro_;
    ProveedorPlemsi proveedor_;
    fe::prueba::UiGrabadora ui_;
    Reloj reloj_;
    Tfdm fdm_;
    CamposVentana campos_;
    ClientesHttp http_;
    TemporizadorNulo Timer1_;
    CanalPlemsi canal_;
    Envio envio_;
};

}  // namespace fe::plemsi::prueba
