#pragma once

#include <string>

#include "services/ajustes.h"
#include "services/avisos.h"
#include "services/bucle_esperas.h"
#include "services/conexiones.h"
#include "services/configuracion.h"
#include "services/diraplicacion.h"
#include "services/reloj.h"
#include "services/ui.h"

namespace fe {

// What the sign-in, the run and the channels use of the program's shared parts, by reference.
// The parts themselves belong to whoever makes them (the application, a test, a benchmark).
struct Servicios {
    Ui& ui;
    const Ajustes& ajustes;
    const Reloj& reloj;
    ConexionesCompania& conexiones;
    Configuracion& configuracion;
    Avisos& avisos;
    // The loop of waits: a provider's answer, a helper's end, resume the task that waits for it
    // from one of its turns, on the run's thread.
    BucleEsperas& esperas;

    // The installation folder, read from the registry at each call (see diraplicacion).
    std::string instalacion() const { return diraplicacion(ui); }
};

}  // namespace fe
