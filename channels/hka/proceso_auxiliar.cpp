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
#include <system_error>

extern char** environ;

namespace fe::hka {
namespace {

using Reloj = std::chrono::steady_clock;

constexpr std::size_t kSalidaMax = std::size_t{64} * 1024;
// Without a process descriptor the end of the child is looked for this often.
constexpr std::chrono::milliseconds kSondeo{5};
constexpr std::size_t kTrozo = std::size_t{1} << 16;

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

}  // namespace

ProcesoAuxiliar::ProcesoAuxiliar(BucleEsperas& bucle, const std::filesystem::path& programa,
                                 std::string entrada, Reloj::time_point limite)
    : bucle_(bucle), entrada_(std::move(entrada)), limite_(limite) {
    iniciar(programa);
}

ProcesoAuxiliar::~ProcesoAuxiliar() {
    if (pid_ > 0 && !recogido_) {
        matar();
    }
    for (const auto& plazo : {plazo_, sondeo_, reanudar_}) {
        if (plazo) {
            bucle_.cancelar(*plazo);
        }
    }
    for (const int fd : {nuestro_, proceso_}) {
        if (fd >= 0) {
            bucle_.dejar(fd);
            ::close(fd);
        }
    }
}

void ProcesoAuxiliar::iniciar(const std::filesystem::path& programa) {
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, par) != 0) {
        throw std::system_error(errno, std::generic_category(), "socketpair");
    }
    nuestro_ = par[0];
    int error = 0;
    {
        // The helper's end must block: it reads its request with plain reads.
        ::fcntl(par[1], F_SETFL, ::fcntl(par[1], F_GETFL) & ~O_NONBLOCK);
        Arranque arranque(par[1]);
        error = arranque.iniciar(programa, pid_);
        ::close(par[1]);
    }
    if (error != 0) {
        pid_ = -1;
        FinAuxiliar fin;
        fin.tipo = FinAuxiliar::Tipo::no_iniciado;
        fin.error = error;
        terminar(std::move(fin));
        return;
    }
    proceso_ = abrir_pidfd(pid_);
    if (entrada_.empty()) {
        ::shutdown(nuestro_, SHUT_WR);
        escritura_cerrada_ = true;
    }
    vigilar_socket();
    if (proceso_ >= 0) {
        bucle_.vigilar(proceso_, POLLIN, [this](short) { al_proceso(); });
    } else {
        sondeo_ = bucle_.plazo(Reloj::now() + kSondeo, [this] {
            sondeo_.reset();
            al_proceso();
        });
    }
    poner_limite(limite_);
}

void ProcesoAuxiliar::poner_limite(Reloj::time_point limite) {
    if (plazo_) {
        bucle_.cancelar(*plazo_);
    }
    limite_ = limite;
    plazo_ = bucle_.plazo(limite_, [this] {
        plazo_.reset();
        matar();
        FinAuxiliar fin;
        fin.tipo = cortado_ ? FinAuxiliar::Tipo::cortado : FinAuxiliar::Tipo::tiempo_agotado;
        terminar(std::move(fin));
    });
}

void ProcesoAuxiliar::cortar(Reloj::duration gracia) {
    if (fin_) {
        return;
    }
    if (const Reloj::time_point corte = Reloj::now() + gracia; corte < limite_) {
        cortado_ = true;
        poner_limite(corte);
    }
}

void ProcesoAuxiliar::vigilar_socket() {
    short eventos = 0;
    if (!fin_de_salida_) {
        eventos |= POLLIN;
    }
    if (!escritura_cerrada_) {
        eventos |= POLLOUT;
    }
    if (eventos == 0) {
        bucle_.dejar(nuestro_);
        return;
    }
    bucle_.vigilar(nuestro_, eventos, [this](short listos) { al_socket(listos); });
}

// Takes what is waiting on the socket without blocking; true at end of file.
bool ProcesoAuxiliar::leer_disponible() {
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::recv(nuestro_, bloque, sizeof bloque, MSG_DONTWAIT);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        }
        const std::size_t cabe = kSalidaMax - std::min(kSalidaMax, salida_.size());
        salida_.append(bloque, std::min(cabe, static_cast<std::size_t>(n)));
    }
}

void ProcesoAuxiliar::al_socket(short listos) {
    if ((listos & (POLLIN | POLLHUP | POLLERR)) != 0 && !fin_de_salida_) {
        fin_de_salida_ = leer_disponible();
    }
    if ((listos & (POLLOUT | POLLERR | POLLHUP)) != 0 && !escritura_cerrada_) {
        const std::size_t trozo = std::min(entrada_.size() - enviado_, kTrozo);
        const ssize_t n =
            ::send(nuestro_, entrada_.data() + enviado_, trozo, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            enviado_ += static_cast<std::size_t>(n);
            if (enviado_ == entrada_.size()) {
                ::shutdown(nuestro_, SHUT_WR);
                escritura_cerrada_ = true;
            }
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            // It stopped reading (it ended or closed its input): the rest is not needed.
            escritura_cerrada_ = true;
        }
    }
    vigilar_socket();
}

void ProcesoAuxiliar::al_proceso() {
    int estado = 0;
    if (::waitpid(pid_, &estado, WNOHANG) != pid_) {
        if (proceso_ < 0) {
            sondeo_ = bucle_.plazo(Reloj::now() + kSondeo, [this] {
                sondeo_.reset();
                al_proceso();
            });
        }
        return;
    }
    recogido_ = true;
    // Whatever it wrote before it ended is in the socket already; a process it left behind may
    // hold the socket open, so end of file is not waited for.
    if (!fin_de_salida_) {
        leer_disponible();
    }
    FinAuxiliar fin;
    anotar_fin(estado, fin);
    terminar(std::move(fin));
}

void ProcesoAuxiliar::matar() {
    if (pid_ <= 0 || recogido_) {
        return;
    }
    ::kill(-pid_, SIGKILL);
    int estado = 0;
    while (::waitpid(pid_, &estado, 0) < 0 && errno == EINTR) {
    }
    recogido_ = true;
}

void ProcesoAuxiliar::terminar(FinAuxiliar fin) {
    if (fin_) {
        return;
    }
    fin.salida = std::move(salida_);
    fin_ = std::move(fin);
    for (auto* plazo : {&plazo_, &sondeo_}) {
        if (*plazo) {
            bucle_.cancelar(**plazo);
            plazo->reset();
        }
    }
    for (const int fd : {nuestro_, proceso_}) {
        if (fd >= 0) {
            bucle_.dejar(fd);
        }
    }
    if (esperando_) {
        // From a turn of its own: the task may end and free this object, which must not happen
        // while one of its own callbacks is still running.
        const std::coroutine_handle<> quien = esperando_;
        esperando_ = {};
        reanudar_ = bucle_.plazo(Reloj::now(), [quien] { quien.resume(); });
    }
}

FinAuxiliar ejecutar_auxiliar(const std::filesystem::path& programa, std::string_view entrada,
                              Reloj::time_point limite, int parada, Reloj::duration gracia) {
    BucleEsperas bucle;
    ProcesoAuxiliar proceso(bucle, programa, std::string(entrada), limite);
    if (parada >= 0) {
        // Woken by the stop request itself, not by asking for it now and then.
        bucle.vigilar(parada, POLLIN, [&bucle, &proceso, parada, gracia](short) {
            bucle.dejar(parada);
            proceso.cortar(gracia);
        });
    }
    while (!proceso.terminado()) {
        bucle.girar(std::chrono::minutes(1));
    }
    if (parada >= 0) {
        bucle.dejar(parada);
    }
    return proceso.await_resume();
}

}  // namespace fe::hka
