#include "channels/hka/proceso_auxiliar.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

extern char** environ;

namespace fe::hka {
namespace {

using Reloj = std::chrono::steady_clock;

constexpr std::size_t kSalidaMax = std::size_t{64} * 1024;
// Without a process descriptor the end of the child is looked for this often.
constexpr std::chrono::milliseconds kSondeo{5};

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void cerrar() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

// What posix_spawn needs, released whatever happens.
class Arranque {
public:
    explicit Arranque(int fd_hijo) {
        ::posix_spawn_file_actions_init(&acciones_);
        ::posix_spawnattr_init(&atributos_);
        // The request comes in and the answer goes out through the same socket.
        ::posix_spawn_file_actions_adddup2(&acciones_, fd_hijo, STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2(&acciones_, fd_hijo, STDOUT_FILENO);
        // The database files and sockets of this process are none of the component's business.
        ::posix_spawn_file_actions_addclosefrom_np(&acciones_, 3);

        // A group of its own, so that a hung component is stopped with whatever it started; no
        // signal blocked or ignored because this process has it so.
        sigset_t vacio;
        sigemptyset(&vacio);
        sigset_t por_defecto;
        sigemptyset(&por_defecto);
        for (const int s : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            sigaddset(&por_defecto, s);
        }
        ::posix_spawnattr_setpgroup(&atributos_, 0);
        ::posix_spawnattr_setsigmask(&atributos_, &vacio);
        ::posix_spawnattr_setsigdefault(&atributos_, &por_defecto);
        ::posix_spawnattr_setflags(
            &atributos_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~Arranque() {
        ::posix_spawn_file_actions_destroy(&acciones_);
        ::posix_spawnattr_destroy(&atributos_);
    }
    Arranque(const Arranque&) = delete;
    Arranque& operator=(const Arranque&) = delete;

    int iniciar(const std::filesystem::path& programa, pid_t& pid) {
        std::string ruta = programa.string();
        char* argv[] = {ruta.data(), nullptr};
        return ::posix_spawn(&pid, ruta.c_str(), &acciones_, &atributos_, argv, environ);
    }

private:
    posix_spawn_file_actions_t acciones_;
    posix_spawnattr_t atributos_;
};

// The helper's process, always reaped: one still running when it is given up (at the time limit,
// or on an error here) is killed with its group.
class Hijo {
public:
    explicit Hijo(pid_t pid) : pid_(pid) {}
    ~Hijo() {
        if (!recogido_) {
            matar();
        }
    }
    Hijo(const Hijo&) = delete;
    Hijo& operator=(const Hijo&) = delete;

    // Its wait status once it has ended.
    std::optional<int> terminado() {
        int estado = 0;
        if (::waitpid(pid_, &estado, WNOHANG) != pid_) {
            return std::nullopt;
        }
        recogido_ = true;
        return estado;
    }
    void matar() {
        ::kill(-pid_, SIGKILL);
        int estado = 0;
        while (::waitpid(pid_, &estado, 0) < 0 && errno == EINTR) {
        }
        recogido_ = true;
    }

private:
    pid_t pid_;
    bool recogido_ = false;
};

int abrir_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void anotar_fin(int estado, FinAuxiliar& fin) {
    if (WIFSIGNALED(estado)) {
        fin.tipo = FinAuxiliar::Tipo::senal;
        fin.senal = WTERMSIG(estado);
    } else {
        fin.tipo = FinAuxiliar::Tipo::terminado;
        fin.codigo = WEXITSTATUS(estado);
    }
}

// Takes what is waiting on the socket without blocking; true at end of file.
bool leer_disponible(int fd, std::string& salida) {
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, bloque, sizeof bloque, MSG_DONTWAIT);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        }
        const std::size_t cabe = kSalidaMax - std::min(kSalidaMax, salida.size());
        salida.append(bloque, std::min(cabe, static_cast<std::size_t>(n)));
    }
}

}  // namespace

FinAuxiliar ejecutar_auxiliar(const std::filesystem::path& programa, std::string_view entrada,
                              Reloj::time_point limite, int parada, Reloj::duration gracia) {
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) {
        throw std::system_error(errno, std::generic_category(), "socketpair");
    }
    Descriptor nuestro(par[0]);
    Descriptor suyo(par[1]);

    FinAuxiliar fin;
    pid_t pid = -1;
    {
        Arranque arranque(suyo.get());
        const int error = arranque.iniciar(programa, pid);
        suyo.cerrar();
        if (error != 0) {
            fin.tipo = FinAuxiliar::Tipo::no_iniciado;
            fin.error = error;
            return fin;
        }
    }
    Hijo hijo(pid);
    const Descriptor proceso(abrir_pidfd(pid));

    std::size_t enviado = 0;
    bool escritura_cerrada = false;
    bool fin_de_salida = false;
    bool parada_vista = false;
    bool cortar = false;  // the limit is the grace after a stop request
    for (;;) {
        if (!escritura_cerrada && enviado == entrada.size()) {
            ::shutdown(nuestro.get(), SHUT_WR);
            escritura_cerrada = true;
        }
        if (const std::optional<int> estado = hijo.terminado()) {
            // Whatever it wrote before it ended is in the socket already; a process it left
            // behind may hold the socket open, so end of file is not waited for.
            leer_disponible(nuestro.get(), fin.salida);
            anotar_fin(*estado, fin);
            return fin;
        }
        const Reloj::time_point ahora = Reloj::now();
        if (ahora >= limite) {
            hijo.matar();
            fin.tipo = cortar ? FinAuxiliar::Tipo::cortado : FinAuxiliar::Tipo::tiempo_agotado;
            return fin;
        }

        std::vector<pollfd> esperas;
        short eventos = 0;
        if (!fin_de_salida) {
            eventos |= POLLIN;
        }
        if (!escritura_cerrada) {
            eventos |= POLLOUT;
        }
        if (eventos != 0) {
            esperas.push_back(pollfd{nuestro.get(), eventos, 0});
        }
        if (proceso.get() >= 0) {
            esperas.push_back(pollfd{proceso.get(), POLLIN, 0});
        }
        // Woken by the stop request itself, not by asking for it now and then.
        const std::size_t en_parada = esperas.size();
        if (parada >= 0 && !parada_vista) {
            esperas.push_back(pollfd{parada, POLLIN, 0});
        }
        // At most a minute at a time, so that a long TiempoHKA fits poll's milliseconds.
        auto espera = std::min(std::chrono::ceil<std::chrono::milliseconds>(limite - ahora),
                               std::chrono::milliseconds(60000));
        if (proceso.get() < 0) {
            espera = std::min(espera, kSondeo);
        }
        if (::poll(esperas.data(), esperas.size(), static_cast<int>(espera.count())) < 0 &&
            errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        if (en_parada < esperas.size() && (esperas[en_parada].revents & POLLIN) != 0) {
            parada_vista = true;
            if (const Reloj::time_point corte = Reloj::now() + gracia; corte < limite) {
                limite = corte;
                cortar = true;
            }
        }
        if (eventos == 0) {
            continue;
        }
        const short listos = esperas.front().revents;
        if ((listos & (POLLIN | POLLHUP | POLLERR)) != 0 && !fin_de_salida) {
            fin_de_salida = leer_disponible(nuestro.get(), fin.salida);
        }
        if ((listos & (POLLOUT | POLLERR | POLLHUP)) != 0 && !escritura_cerrada) {
            const std::size_t trozo = std::min<std::size_t>(entrada.size() - enviado, 1 << 16);
            const ssize_t n =
                ::send(nuestro.get(), entrada.data() + enviado, trozo, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                enviado += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                // It stopped reading (it ended or closed its input): the rest is not needed.
                escritura_cerrada = true;
            }
        }
    }
}

}  // namespace fe::hka
