#pragma once

#include <string>

namespace fe {

// Whoever watches the program from outside (a service manager): told that a run is moving and
// what the last run did. The run knows nothing of how it is told.
class ObservadorEnvio {
public:
    virtual ~ObservadorEnvio() = default;
    // A run took its next invoice: it is not stuck.
    virtual void avance() = 0;
    // One line on what the last run did (UTF-8).
    virtual void estado(const std::string& texto) = 0;
};

}  // namespace fe
