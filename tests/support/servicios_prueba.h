#pragma once

#include <utility>

#include "services/servicios.h"

namespace fe::prueba {

namespace detalle {

// The parts a test owns, made before the Servicios that refers to them.
struct PartesServicios {
    PartesServicios(Ui& ui, Ajustes ajustes, const Reloj& reloj)
        : ajustes_(std::move(ajustes)),
          configuracion_(conexiones_.compania, ui),
          avisos_(ui, ajustes_, reloj) {}

    Ajustes ajustes_;
    ConexionesCompania conexiones_;
    Configuracion configuracion_;
    Avisos avisos_;
    BucleEsperas esperas_;
};

}  // namespace detalle

// The settings with one invoice in flight at a time, for the tests that follow a run's steps or
// an exchange's requests in their order (several in flight: the program's tests).
inline Ajustes de_a_una(Ajustes a) {
    a.envios_simultaneos = 1;
    return a;
}

// The program's shared parts as a test or a benchmark owns them (the settings, the company's
// connections, its configuration, the messages), handed on as the Servicios they make up.
class ServiciosPrueba : private detalle::PartesServicios, public Servicios {
public:
    ServiciosPrueba(Ui& ui, Ajustes ajustes, const Reloj& reloj)
        : PartesServicios(ui, std::move(ajustes), reloj),
          Servicios{ui, ajustes_, reloj, conexiones_, configuracion_, avisos_, esperas_} {}
    ServiciosPrueba(const ServiciosPrueba&) = delete;
    ServiciosPrueba& operator=(const ServiciosPrueba&) = delete;
};

}  // namespace fe::prueba
