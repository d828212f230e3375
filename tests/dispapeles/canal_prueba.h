#pragma once

#include <string>

#include "channels/dispapeles/canal_dispapeles.h"
#include "run/envio.h"
#include "tests/http/proveedor_simulado.h"
#include "tests/support/entorno_canal.h"

namespace fe::dispapeles::prueba {

using fe::prueba::cabecera;
using fe::prueba::PeticionGrabada;
using ProveedorPrueba = fe::prueba::ProveedorSimulado;

// What the provider expects: the fixture's DISPAPELES user (a configuration value) and the
// authorization's password and token.
inline constexpr const char* kUsuario = "norvia_fe";
inline constexpr const char* kClaveCanal = "dispapeles-clave";
inline constexpr const char* kTokenCanal = "dispapeles-token";
inline constexpr const char* kHost = "dispapeles.prueba.test";
inline constexpr const char* kRuta =
    "/DFFacturaElectronicaEnviarDocumentos/enviarDocumentoRest.json";

// The simulator's options for the DISPAPELES credentials.
std::vector<std::string> opciones_proveedor();

// The DISPAPELES authorization pointed at a simulator of its own and the real send run with the
// DISPAPELES channel alone.
class CanalPrueba : public fe::prueba::EntornoCanal {
protected:
    CanalPrueba();

    void apuntar_a(const std::string& url) { apuntar("DP", url); }
    // A send run over the dates of the two invoices (inclusive).
    void enviar(int desde_id, int hasta_id) { envio_.ejecutar(datos_envio(desde_id, hasta_id)); }

    struct EstadoFactura {
        std::string cufe;
        std::string fecha_dian;
        bool nula_fecha_dian = true;
    };
    EstadoFactura estado(int fact_id);
    // PTVT_BLOQFE of the point of sale.
    std::string bloqueo(int ptvt_id);

    // The texts given through aviso during the runs, in order.
    std::vector<std::string> mensajes() const { return estados(); }
    std::string log_rest() const { return archivo_instalacion("Facturacion/LOGREST.TXT"); }

    CanalDispapeles canal_;
    Envio envio_;
};

}  // namespace fe::dispapeles::prueba
