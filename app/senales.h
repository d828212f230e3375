#pragma once

#include <functional>
#include <thread>

#include "services/descriptor.h"

namespace fe {

// SIGTERM and SIGINT, so that a service manager (or Ctrl+C) stops the program cleanly. They are
// blocked in every thread from the start of the program and taken by one watcher thread: the
// database client library installs handlers of its own that would drop the connections under a
// run. The first signal calls the handler (on the watcher's thread); a second one ends the
// process at once, with status 128 + the signal.
class VigilanteSenales {
public:
    // Before any other thread exists: the threads started later inherit the blocked signals.
    static void bloquear();
    // Back to their default effect, for a part of the program that has no watcher (the report).
    static void desbloquear();

    explicit VigilanteSenales(std::function<void(int senal)> al_recibir);
    ~VigilanteSenales();  // stops the watcher
    VigilanteSenales(const VigilanteSenales&) = delete;
    VigilanteSenales& operator=(const VigilanteSenales&) = delete;

private:
    void vigilar();

    std::function<void(int)> al_recibir_;
    Descriptor senales_;  // signalfd
    Descriptor fin_;      // eventfd that stops the watcher
    std::thread hilo_;
};

}  // namespace fe
