#pragma once

#include "run/envio.h"

namespace fe::prueba {

// The run's timer in tests that start each run themselves.
class TemporizadorNulo : public Temporizador {
public:
    void encender() override {}
    void apagar() override {}
};

}  // namespace fe::prueba
