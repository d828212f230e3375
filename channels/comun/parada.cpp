#include "channels/comun/parada.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace fe {

Parada::Parada() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void Parada::pedir() {
    pedida_.store(true);
    if (fd_.abierto()) {
        // Never read back: the descriptor stays readable for every later wait.
        const std::uint64_t uno = 1;
        const ssize_t escrito = ::write(fd_.get(), &uno, sizeof uno);
        (void)escrito;
    }
}

}  // namespace fe
