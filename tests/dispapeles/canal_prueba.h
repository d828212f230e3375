#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/canales_programa.h"
#include "channels/dispapeles/canal_dispapeles.h"
#include "http/clientes_http.h"
#include "run/envio.h"
#include "services/dm.h"
#include "tests/http/simulador_prueba.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe::dispapeles::prueba {

using fe::prueba::PeticionGrabada;

// What the provider expects: the fixture's DISPAPELES user (a configuration value) and the
// authorization's password and token.
inline constexpr const char* kUsuario = "norvia_fe";
inline constexpr const char* kClaveCanal = "dispapeles-clave";
inline constexpr const char* kTokenCanal = "dispapeles-token";
inline constexpr const char* kHost = "dispapeles.prueba.test";
inline constexpr const char* kRuta =
    "/DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json";

// The DISPAPELES provider of one test: a simulator of its own, so that what it remembers as
// accepted starts empty, with its record folder and its control file.
class ProveedorPrueba {
public:
    explicit ProveedorPrueba(const std::filesystem::path& carpeta);

    // Rewrites the control file (clave=valor lines; see tools/sim/control.h).
    void control(const std::string& lineas);
    std::string url(const std::string& ruta) const { return proceso_.url(ruta); }

    // The requests received, in order.
    std::vector<PeticionGrabada> peticiones() const;
    // The documents it accepted: prefix and number ("DP7") to CUFE.
    std::map<std::string, std::string> aceptadas() const;

private:
    std::filesystem::path grabacion_;
    std::filesystem::path archivo_control_;
    fe::prueba::ProcesoSimulador proceso_;
};

// A value of a recorded request's header (name without regard to case), or "".
std::string cabecera(const PeticionGrabada& p, const std::string& nombre);

class TemporizadorNulo : public Temporizador {
public:
    void encender() override {}
    void apagar() override {}
};

// A fresh copy of the fixture databases with the DISPAPELES authorization pointed at a simulator
// of its own, an installation folder with "Facturacion" named by a registry file, the data module
// signed in, and the real send run with the DISPAPELES channel alone and a recording Ui.
class CanalPrueba : public ::testing::Test {
protected:
    CanalPrueba();

    // A statement on the company database, its values bound.
    void ejecutar(const std::string& sql, const db::Parametros& parametros = {});
    // Sets a configuration value of FACTURACION/FACTURAS and reloads the cache.
    void configurar(const std::string& propiedad, const std::string& valor);
    void apuntar_a(const std::string& url);

    Fecha fecha_de(int fact_id);
    // A send run over the dates of the two invoices (inclusive).
    void enviar(int desde_id, int hasta_id);

    struct EstadoFactura {
        std::string cufe;
        std::string fecha_dian;
        bool nula_fecha_dian = true;
    };
    EstadoFactura estado(int fact_id);
    // PTVT_BLOQFE of the point of sale.
    std::string bloqueo(int ptvt_id);

    // The texts given through mensaje_FE during the runs, in order.
    std::vector<std::string> mensajes() const;
    std::string log_rest() const;

    fe::prueba::CarpetaTemporal dir_{"fe-canal-dp"};
    std::filesystem::path instalacion_;
    fe::prueba::RegistroPrueba registro_;
    ProveedorPrueba proveedor_;
    fe::prueba::UiGrabadora ui_;
    Reloj reloj_;
    Tfdm fdm_;
    CamposVentana campos_;
    ClientesHttp http_;
    TemporizadorNulo Timer1_;
    CanalDispapeles canal_;
    Envio envio_;
};

}  // namespace fe::dispapeles::prueba
