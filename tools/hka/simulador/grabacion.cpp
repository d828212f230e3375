#include "tools/hka/simulador/grabacion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fe::hka_sim {
namespace {

void escribir_todo(int fd, const std::string& texto) {
    std::size_t hecho = 0;
    while (hecho < texto.size()) {
        const ssize_t n = ::write(fd, texto.data() + hecho, texto.size() - hecho);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        hecho += static_cast<std::size_t>(n);
    }
}

const char* carpeta() {
    return std::getenv("HKA_SIM_GRABACION");
}

}  // namespace

int grabar_llamada(const std::string& funcion, const std::vector<std::string>& textos, int entero) {
    const char* dir = carpeta();
    if (dir == nullptr) {
        return 0;
    }
    std::string contenido;
    for (const std::string& t : textos) {
        contenido += std::to_string(t.size()) + ':' + t + '\n';
    }
    contenido += std::to_string(entero);

    // Each call runs in a process of its own: the first free number, whatever the function, is
    // taken with O_EXCL on a reservation file of its own.
    for (int n = 1; n < 1000000; ++n) {
        char reserva[64];
        std::snprintf(reserva, sizeof reserva, "/.numero-%06d", n);
        const int r = ::open((std::string(dir) + reserva).c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (r < 0) {
            if (errno != EEXIST) {
                return 0;
            }
            continue;
        }
        ::close(r);
        char nombre[64];
        std::snprintf(nombre, sizeof nombre, "/llamada-%06d-", n);
        const std::string ruta = std::string(dir) + nombre + funcion + ".txt";
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            escribir_todo(fd, contenido);
            ::close(fd);
        }
        return n;
    }
    return 0;
}

void grabar_aceptada(const std::string& factura, const std::string& cufe) {
    const char* dir = carpeta();
    if (dir == nullptr) {
        return;
    }
    const std::string ruta = std::string(dir) + "/aceptadas.txt";
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        escribir_todo(fd, "HKA\t" + factura + '\t' + cufe + '\n');
        ::close(fd);
    }
}

void grabar_adjunto(int llamada, const std::string& contenido) {
    const char* dir = carpeta();
    if (dir == nullptr || llamada == 0) {
        return;
    }
    char nombre[64];
    std::snprintf(nombre, sizeof nombre, "/adjunto-%06d.bin", llamada);
    const int fd =
        ::open((std::string(dir) + nombre).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        escribir_todo(fd, contenido);
        ::close(fd);
    }
}

}  // namespace fe::hka_sim
