/*
 * Reports the program's state to systemd by sending one-line assignments through sd_notify, whose
 * results are ignored.
 */
#include "app/notificador_servicio.h"

#include <systemd/sd-daemon.h>

#include <cstdint>

namespace fe {

NotificadorServicio::NotificadorServicio() {
    std::uint64_t microsegundos = 0;
    // Zero (no watchdog asked of this process) and a negative error both leave the pings off.
    vigilado_ = sd_watchdog_enabled(0, &microsegundos) > 0;
}

void NotificadorServicio::listo() {
    if (!listo_) {
        listo_ = true;
        sd_notify(0, "READY=1");
    }
}

void NotificadorServicio::vigilancia() {
    if (vigilado_) {
        sd_notify(0, "WATCHDOG=1");
    }
}

void NotificadorServicio::estado(const std::string& texto) {
    // One line: a line feed would start another assignment of the protocol.
    std::string linea = texto;
    for (char& c : linea) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    sd_notify(0, ("STATUS=" + linea).c_str());
}

}  // namespace fe
