#pragma once

#include <atomic>

#include "services/descriptor.h"

namespace fe {

// A run's stop request. Set from any thread (a signal's watcher) and never cleared; a wait that
// may be long (a call of the HKA component) watches its descriptor, which becomes readable once
// the stop is requested, instead of asking the flag over and over.
class Parada {
public:
    Parada();
    Parada(const Parada&) = delete;
    Parada& operator=(const Parada&) = delete;

    void pedir();
    bool pedida() const { return pedida_.load(); }
    // Readable (POLLIN) from the request on; -1 when the system gave no descriptor, and then
    // only pedida() tells.
    int descriptor() const { return fd_.get(); }

private:
    std::atomic<bool> pedida_{false};
    Descriptor fd_;
};

}  // namespace fe
