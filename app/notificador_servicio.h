#pragma once

#include <string>

#include "run/observador_envio.h"

namespace fe {

// systemd told how the program is, through sd_notify: READY=1 after the first sign-in that
// connects, STATUS= after each run, WATCHDOG=1 from the repetition timer and at each invoice, so
// that a run stuck beyond the unit's WatchdogSec is restarted. Outside systemd (NOTIFY_SOCKET
// unset) it says nothing.
class NotificadorServicio : public ObservadorEnvio {
public:
    NotificadorServicio();

    // READY=1, once.
    void listo();
    // WATCHDOG=1, when systemd watches this process (WATCHDOG_USEC set for it).
    void vigilancia();

    // ObservadorEnvio
    void avance() override { vigilancia(); }
    void estado(const std::string& texto) override;

private:
    bool listo_ = false;
    bool vigilado_ = false;
};

}  // namespace fe
