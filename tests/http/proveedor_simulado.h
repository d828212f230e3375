#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/http/simulador_prueba.h"

namespace fe::prueba {

// The provider of one test: a simulator of its own, so that what it remembers as accepted starts
// empty, recording into `carpeta`/grabacion and steered by `carpeta`/control.txt.
class ProveedorSimulado {
public:
    // `opciones`: what the simulator expects beyond recording and control (credentials, token).
    ProveedorSimulado(const std::filesystem::path& carpeta, std::vector<std::string> opciones);

    // Rewrites the control file (clave=valor lines; see tools/sim/control.h).
    void control(const std::string& lineas);
    std::string url(const std::string& ruta) const { return proceso_.url(ruta); }
    int puerto() const { return proceso_.puerto(); }
    const std::filesystem::path& carpeta_grabacion() const { return grabacion_; }

    // The requests received, in order.
    std::vector<PeticionGrabada> peticiones() const;
    // The documents it accepted: prefix and number to the code it issued.
    std::map<std::string, std::string> aceptadas() const;

private:
    std::filesystem::path grabacion_;
    std::filesystem::path archivo_control_;
    ProcesoSimulador proceso_;
};

// The requests a simulator recording into `grabacion` received, in order.
std::vector<PeticionGrabada> leer_peticiones(const std::filesystem::path& grabacion);

// The documents a simulator recording into `grabacion` accepted: prefix and number to the code it
// issued.
std::map<std::string, std::string> leer_aceptadas(const std::filesystem::path& grabacion);

// A value of a recorded request's header (its name without regard to case), or "" when it has
// none.
std::string cabecera(const PeticionGrabada& p, const std::string& nombre);

}  // namespace fe::prueba
