#pragma once

#include "services/reloj.h"

namespace fe::prueba {

// A clock stopped at one moment, so that log lines can be compared byte for byte.
class RelojFijo : public Reloj {
public:
    explicit RelojFijo(FechaHora momento) : momento_(momento) {}
    FechaHora ahora() const override { return momento_; }

private:
    FechaHora momento_;
};

}  // namespace fe::prueba
