#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/canales_programa.h"
#include "channels/factura1/canal_factura1.h"
#include "http/clientes_http.h"
#include "run/envio.h"
#include "services/dm.h"
#include "tests/http/simulador_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe::factura1::prueba {

using fe::prueba::PeticionGrabada;

// The credentials of the fixture's FACTURA1 authorization, which the simulator expects.
inline constexpr const char* kUsuario = "factura1-usuario";
inline constexpr const char* kClave = "factura1-clave";
inline constexpr const char* kHost = "factura1.prueba.test";
// The clients' time-out (seconds) and largest answer (bytes) in these tests.
inline constexpr int kTiempoMaximo = 5;
inline constexpr long long kCuerpoMaximo = 1000000;

// The FACTURA1 provider of one test: a simulator of its own, so that what it remembers as
// accepted starts empty, with its record folder and its control file.
class ProveedorPrueba {
public:
    explicit ProveedorPrueba(const std::filesystem::path& carpeta);

    // Rewrites the control file (clave=valor lines; see tools/sim/control.h).
    void control(const std::string& lineas);
    std::string url(const std::string& ruta) const { return proceso_.url(ruta); }
    const std::filesystem::path& carpeta_grabacion() const { return grabacion_; }

    // The requests received, in order.
    std::vector<PeticionGrabada> peticiones() const;
    // The documents it accepted: document number (prefix and folio) to CUFE.
    std::map<std::string, std::string> aceptadas() const;

private:
    std::filesystem::path grabacion_;
    std::filesystem::path archivo_control_;
    fe::prueba::ProcesoSimulador proceso_;
};

// A value of a recorded request's header, or "" when it has none.
std::string cabecera(const PeticionGrabada& p, const std::string& nombre);
// A string member of a JSON body (UTF-8 in, UTF-8 out); fails the test when the body does not
// parse.
std::string miembro_json(const std::string& cuerpo, const std::string& nombre);
using fe::prueba::decodificar_base64;

class TemporizadorNulo : public Temporizador {
public:
    void encender() override {}
    void apagar() override {}
};

// A fresh copy of the fixture databases with the FACTURA1 authorization pointed at a simulator of
// its own, an installation folder with "Facturacion" named by a registry file, the data module
// signed in, and the real send run with the FACTURA1 channel and a recording Ui.
class CanalPrueba : public ::testing::Test {
protected:
    CanalPrueba();

    // A statement on the company database, its values bound.
    void ejecutar(const std::string& sql, const db::Parametros& parametros);
    // Sets a configuration value of FACTURACION/FACTURAS and reloads the cache.
    void configurar(const std::string& propiedad, const std::string& valor);

    Fecha fecha_de(int fact_id);
    // A send run over the dates of the two invoices (inclusive).
    void enviar(int desde_id, int hasta_id);
    // A run that selects invoice FE 105 alone (it is the only one of its day).
    void enviar_105() { enviar(5, 5); }

    struct EstadoFactura {
        std::string cufe;
        std::string implica;
    };
    EstadoFactura estado(int fact_id);

    // The texts given through mensaje_FE during the runs, in order.
    std::vector<std::string> mensajes() const;
    std::filesystem::path facturacion() const { return instalacion_ / "Facturacion"; }
    // A file of the "Facturacion" folder; "" when it does not exist.
    std::string archivo(const std::string& nombre) const;

    fe::prueba::CarpetaTemporal dir_{"fe-canal"};
    std::filesystem::path instalacion_;
    fe::prueba::RegistroPrueba registro_;
    ProveedorPrueba proveedor_;
    fe::prueba::UiGrabadora ui_;
    Reloj reloj_;
    Tfdm fdm_;
    CamposVentana campos_;
    ClientesHttp http_;
    TemporizadorNulo Timer1_;
    CanalFactura1 canal_;
    Envio envio_;
};

}  // namespace fe::factura1::prueba
