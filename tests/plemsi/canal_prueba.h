#pragma once

#include <string>
#include <vector>

#include "channels/plemsi/canal_plemsi.h"
#include "run/envio.h"
#include "tests/http/proveedor_simulado.h"
#include "tests/support/entorno_canal.h"

namespace fe::plemsi::prueba {

using fe::prueba::cabecera;
using fe::prueba::PeticionGrabada;
using ProveedorPlemsi = fe::prueba::ProveedorSimulado;

// The bearer token of the fixture's PLEMSI authorization (AUTO_TOKENEMP), which the simulator
// expects.
inline constexpr const char* kToken = "plemsi-token-api";

// The simulator's options for the PLEMSI token.
std::vector<std::string> opciones_proveedor();

// The PLEMSI authorization pointed at a simulator of its own ("/api/ubl2.1/") and the real send
// run with the PLEMSI channel.
class CanalPrueba : public fe::prueba::EntornoCanal {
protected:
    CanalPrueba();

    void direccion(const std::string& auto_url) { apuntar("PL", auto_url); }

    // A send run over the dates of the two invoices (inclusive). Only the PLEMSI channel exists
    // here: the other invoices of the range are passed over.
    void enviar(int desde_id, int hasta_id) { envio_.ejecutar(datos_envio(desde_id, hasta_id)); }
    // A run that takes PL 3001 alone (the only PLEMSI invoice of its day).
    void enviar_3001() { enviar(50, 50); }

    struct EstadoFactura {
        std::string cufe;
        std::string implica;
        std::string fecha_dian;
    };
    EstadoFactura estado(int fact_id);

    // The texts given through aviso during the runs, in order (UTF-8).
    std::vector<std::string> mensajes() const;
    // The request log (UTF-8); "" when it was not written.
    std::string log_rest() const;
    std::string errores_fe() const;

    CanalPlemsi canal_;
    Envio envio_;
};

}  // namespace fe::plemsi::prueba
