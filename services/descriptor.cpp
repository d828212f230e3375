#include "services/descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace fe {

int Descriptor::cerrar() noexcept {
    const int fd = soltar();
    // Not retried after EINTR: on Linux the descriptor is gone either way.
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

int escribir_todo(int fd, std::string_view contenido) {
    while (!contenido.empty()) {
        const ssize_t n = ::write(fd, contenido.data(), contenido.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        contenido.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace fe
