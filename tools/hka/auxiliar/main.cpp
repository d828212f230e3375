// envio-fe-hka: makes one call of the HKA provider's library for envio-fe, in a process of its
// own, so that a component that crashes, exits or hangs costs one invoice and not the run.
//
// Standard input: one request (channels/hka/protocolo.h), read to its end. Standard output: one
// answer line. The exit status tells what happened (kSalida*); the component's own exit status
// or signal comes through unchanged. Loads the library, enters the folder, calls. It ends with
// the program that started it.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "channels/hka/hkafact21.h"
#include "channels/hka/protocolo.h"

namespace {

using fe::hka::Peticion;
using Reloj = std::chrono::steady_clock;

// Larger than any request the program writes (13 pieces of at most 32760 bytes and a detail of
// a few thousand lines); a longer input is not a request.
constexpr std::size_t kPeticionMax = 256u << 20;

std::optional<std::string> leer_entrada() {
    std::string texto;
    char bloque[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, bloque, sizeof bloque);
        if (n == 0) {
            return texto;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        texto.append(bloque, static_cast<std::size_t>(n));
        if (texto.size() > kPeticionMax) {
            return std::nullopt;
        }
    }
}

void escribir(int fd, const std::string& texto) {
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

// The answer keeps a descriptor of its own: whatever the component prints on standard output
// goes to standard error instead of into the answer, and it reads nothing meant for us.
int apartar_respuesta() {
    const int respuesta = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nulo = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nulo >= 0) {
        ::dup2(nulo, STDIN_FILENO);
        ::close(nulo);
    }
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    return respuesta >= 0 ? respuesta : STDOUT_FILENO;
}

// A component that hangs must not outlive the program waiting for it (killed with -9, or ended
// by a second SIGTERM while it waits): the kernel kills this process when the thread that
// started it ends. A program that ended before that was asked for shows as its end of the socket
// closed (a hang-up), since nothing else holds it.
bool ligar_al_programa() {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
        return true;  // not on this system: the program's own limits still stop the call
    }
    pollfd socket{STDOUT_FILENO, 0, 0};
    return ::poll(&socket, 1, 0) < 0 || (socket.revents & POLLHUP) == 0;
}

long long nanos(Reloj::duration d) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
}

int llamar(void* funcion, const Peticion& p) {
    const auto t = [&p](std::size_t i) { return p.textos[i].c_str(); };
    if (p.funcion == fe::hka::kEnviarCustom) {
        const auto f = reinterpret_cast<HkaEnviarCustom>(funcion);
        return f(t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11), t(12),
                 t(13), t(14), t(15), p.entero);
    }
    const auto f = reinterpret_cast<HkaEnviarArchivo>(funcion);
    return f(t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), p.entero);
}

}  // namespace

int main() {
    if (!ligar_al_programa()) {
        return fe::hka::kSalidaSinPrograma;
    }
    const std::optional<std::string> entrada = leer_entrada();
    const std::optional<Peticion> peticion =
        entrada ? fe::hka::decodificar_peticion(*entrada) : std::nullopt;
    const int respuesta = apartar_respuesta();
    if (!peticion) {
        escribir(respuesta, fe::hka::linea_error("la petici\xF3n no se pudo leer"));
        return fe::hka::kSalidaPeticion;
    }

    const Reloj::time_point inicio = Reloj::now();
    void* libreria = ::dlopen(peticion->libreria.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (libreria == nullptr) {
        const char* error = ::dlerror();
        escribir(respuesta, fe::hka::linea_error(error != nullptr ? error : ""));
        return fe::hka::kSalidaCarga;
    }
    ::dlerror();
    void* funcion = ::dlsym(libreria, peticion->funcion.c_str());
    if (funcion == nullptr) {
        const char* error = ::dlerror();
        escribir(respuesta, fe::hka::linea_error(error != nullptr ? error : ""));
        return fe::hka::kSalidaFuncion;
    }
    const Reloj::time_point cargada = Reloj::now();

    if (::chdir(peticion->carpeta.c_str()) != 0) {
        escribir(respuesta, fe::hka::linea_error(std::strerror(errno)));
        return fe::hka::kSalidaCarpeta;
    }
    const int retorno = llamar(funcion, *peticion);
    const Reloj::time_point fin = Reloj::now();
    std::fflush(nullptr);
    escribir(respuesta,
             fe::hka::linea_hecha(retorno, nanos(cargada - inicio), nanos(fin - cargada)));
    return fe::hka::kSalidaHecha;
}
