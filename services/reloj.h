#pragma once

#include "services/text/fecha.h"

namespace fe {

// The local date and time; replaceable so that tests can fix the moment.
class Reloj {
public:
    virtual ~Reloj() = default;
    virtual FechaHora ahora() const;
};

}  // namespace fe
