/*
 * Writes what happens to the simulator into the recording folder, and does nothing when none is
 * named. Several processes share that folder, so the file system keeps them in order: O_EXCL hands
 * out call numbers, an exclusive flock guards the running count, and O_APPEND adds accepted
 * invoices at the end of their file. grabar_llamada has to come before grabar_adjunto, which names
 * its file by the call's number. A failed open or write is not reported: the call goes on with
 * less recorded.
 */
#include "tools/hka/simulador/grabacion.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fe::hka_sim {
namespace {

// write may take fewer bytes than asked, so the loop continues from what is done. An interrupted
// write is tried again; any other failure ends the function silently. The descriptor stays open
// for the caller to close.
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

// Adds `cambio` to the count of calls under way, under a lock that every process of the
// simulator takes, and records a new largest count.
void contar_en_curso(int cambio) {
    const char* dir = carpeta();
    if (dir == nullptr) {
        return;
    }
    const int fd =
        ::open((std::string(dir) + "/.simultaneas").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    // The lock spans the read, the change and both writes; otherwise two processes could read the
    // same count and one change would be lost.
    if (::flock(fd, LOCK_EX) == 0) {
        char texto[64] = {};
        // One byte is held back so that the text stays zero-terminated for sscanf. A file just
        // created reads as 0 bytes and both counts start from 0.
        const ssize_t n = ::pread(fd, texto, sizeof texto - 1, 0);
        int en_curso = 0;
        int maximo = 0;
        if (n > 0) {
            std::sscanf(texto, "%d %d", &en_curso, &maximo);
        }
        en_curso += cambio;
        // From "2 2", a new call gives 3, which is above 2, so simultaneas.txt gets 3 and the
        // counter file "3 3". When that call ends the counter becomes "2 3" and the maximum stays.
        if (en_curso > maximo) {
            maximo = en_curso;
            const std::string ruta = std::string(dir) + "/simultaneas.txt";
            const int m = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (m >= 0) {
                escribir_todo(m, std::to_string(maximo) + "\n");
                ::close(m);
            }
        }
        const std::string nuevo = std::to_string(en_curso) + " " + std::to_string(maximo) + "\n";
        // Emptied first, because pwrite alone would leave the tail of a longer old text, as when
        // "10 10" becomes "9 10".
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t w = ::pwrite(fd, nuevo.data(), nuevo.size(), 0);
        }
    }
    ::close(fd);  // releases the lock
}

}  // namespace

int grabar_llamada(const std::string& funcion, const std::vector<std::string>& textos, int entero) {
    const char* dir = carpeta();
    if (dir == nullptr) {
        return 0;
    }
    std::string contenido;
    for (const std::string& t : textos) {
        // The length counts bytes, so a reader can cut the arguments apart even when they contain
        // ":" or line feeds. "ab" becomes "2:ab" and an empty argument "0:".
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
            // EEXIST means that the number is taken and the next one is tried. Any other error,
            // such as a folder that does not exist, would repeat for each number, so the search
            // ends with 0.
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

// Adds the one that the destructor takes away; copying is deleted in the class so that one call
// cannot be subtracted twice.
LlamadaEnCurso::LlamadaEnCurso() {
    contar_en_curso(1);
}

LlamadaEnCurso::~LlamadaEnCurso() {
    contar_en_curso(-1);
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
    // Call number 0 means that grabar_llamada recorded nothing, so there is no record to attach
    // the bytes to.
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
