#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "channels/factura1/canal_factura1.h"
#include "run/envio.h"
#include "tests/http/proveedor_simulado.h"
#include "tests/support/compania_prueba.h"
#include "tests/support/entorno_canal.h"

namespace fe::factura1::prueba {

using fe::prueba::cabecera;
using fe::prueba::decodificar_base64;
using fe::prueba::PeticionGrabada;
using ProveedorPrueba = fe::prueba::ProveedorSimulado;

// The credentials of the fixture's FACTURA1 authorization, which the simulator expects.
inline constexpr const char* kUsuario = "factura1-usuario";
inline constexpr const char* kClave = "factura1-clave";
inline constexpr const char* kHost = "factura1.prueba.test";
// The transport's time-out (seconds) and largest answer (bytes) in these tests.
inline constexpr int kTiempoMaximo = 5;
inline constexpr long long kCuerpoMaximo = 1000000;

// The simulator's options for the FACTURA1 credentials.
std::vector<std::string> opciones_proveedor();

// A string member of a JSON body (UTF-8 in, UTF-8 out); fails the test when the body does not
// parse.
std::string miembro_json(const std::string& cuerpo, const std::string& nombre);

// The FACTURA1 authorization pointed at a simulator of its own and the real send run with the
// FACTURA1 channel.
class CanalPrueba : public fe::prueba::EntornoCanal {
protected:
    CanalPrueba();

    // A send run over the dates of the two invoices (inclusive).
    void enviar(int desde_id, int hasta_id) { envio_.ejecutar(datos_envio(desde_id, hasta_id)); }
    // A run that selects invoice FE 105 alone (it is the only one of its day).
    void enviar_105() { enviar(5, 5); }

    struct EstadoFactura {
        std::string cufe;
        std::string implica;
    };
    EstadoFactura estado(int fact_id);

    // The texts given through aviso during the runs, in order.
    std::vector<std::string> mensajes() const { return estados(); }
    std::filesystem::path facturacion() const { return instalacion_ / "Facturacion"; }
    // A file of the "Facturacion" folder; "" when it does not exist.
    std::string archivo(const std::string& nombre) const {
        return archivo_instalacion(std::filesystem::path("Facturacion") / nombre);
    }

    CanalFactura1 canal_;
    Envio envio_;
};

}  // namespace fe::factura1::prueba
