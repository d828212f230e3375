/*
 * Turns SIGTERM and SIGINT into ordinary calls made from a watcher thread instead of a signal
 * handler. The signals are kept blocked, so they wait until the thread reads them from a signalfd;
 * an eventfd beside it lets the destructor wake the same poll and join the thread. The first
 * signal runs the callback, and a second ends the process at once.
 */
#include "app/senales.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>

namespace fe {
namespace {

sigset_t conjunto() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

void escribir_error(const std::string& texto) {
    // From the watcher's thread: one write, not the streams the main thread uses.
    const ssize_t escrito = ::write(STDERR_FILENO, texto.data(), texto.size());
    (void)escrito;
}

}  // namespace

// Threads inherit the mask of the one that creates them, so this must run before others start: a
// thread left unblocked could take the signal with its default effect.
void VigilanteSenales::bloquear() {
    const sigset_t s = conjunto();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void VigilanteSenales::desbloquear() {
    const sigset_t s = conjunto();
    pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

VigilanteSenales::VigilanteSenales(std::function<void(int)> al_recibir)
    : al_recibir_(std::move(al_recibir)) {
    bloquear();
    const sigset_t s = conjunto();
    senales_ = Descriptor(::signalfd(-1, &s, SFD_CLOEXEC));
    fin_ = Descriptor(::eventfd(0, EFD_CLOEXEC));
    if (!senales_.abierto() || !fin_.abierto()) {
        // Without a watcher the signals keep their default effect: better an abrupt end than
        // none at all.
        escribir_error("envio-fe: aviso: SIGTERM y SIGINT terminan el programa de inmediato\n");
        pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
        return;
    }
    hilo_ = std::thread([this] { vigilar(); });
}

VigilanteSenales::~VigilanteSenales() {
    if (!hilo_.joinable()) {
        return;
    }
    const std::uint64_t uno = 1;
    const ssize_t escrito = ::write(fin_.get(), &uno, sizeof uno);
    (void)escrito;
    hilo_.join();
}

void VigilanteSenales::vigilar() {
    int recibidas = 0;
    for (;;) {
        std::array<pollfd, 2> fds{{{senales_.get(), POLLIN, 0}, {fin_.get(), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Tested before the signals, so that an object being destroyed ends its thread without
        // calling back once more.
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        signalfd_siginfo info{};
        if (::read(senales_.get(), &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
            continue;
        }
        const int senal = static_cast<int>(info.ssi_signo);
        const char* nombre = senal == SIGTERM ? "SIGTERM" : "SIGINT";
        // Counts both signals together. The exit status follows the shell's convention: 130 for
        // SIGINT (128 + 2), 143 for SIGTERM (128 + 15).
        if (++recibidas > 1) {
            escribir_error(std::string("envio-fe: ") + nombre + " otra vez: fin inmediato\n");
            ::_exit(128 + senal);
        }
        escribir_error(std::string("envio-fe: ") + nombre +
                       " recibida: se termina la factura en curso y el programa se cierra\n");
        // Runs on the watcher's thread, so the callback has to hand work on the window over to the
        // main thread. A second signal is read only after it returns.
        al_recibir_(senal);
    }
}

}  // namespace fe
