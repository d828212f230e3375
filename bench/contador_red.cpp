// Takes over send and recv for the whole program (the executable's definitions come before the C
// library's for every library loaded), passes each call on, and counts the round trips of the
// sockets connected to a Firebird server: a send followed by a recv on the same socket is one.
#include "bench/contador_red.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <atomic>

namespace {

constexpr unsigned short kPuertoFirebird = 3050;
constexpr int kMaxDescriptor = 4096;

using FuncionSend = ssize_t (*)(int, const void*, size_t, int);
using FuncionRecv = ssize_t (*)(int, void*, size_t, int);

std::atomic<long> viajes{0};
// Sockets to the server that have sent a request whose answer is not read yet.
std::array<std::atomic<bool>, kMaxDescriptor> esperando{};

bool es_de_firebird(int fd) {
    sockaddr_storage dir{};
    socklen_t largo = sizeof dir;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) {
        return false;
    }
    if (dir.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(dir).sin_port) == kPuertoFirebird;
    }
    if (dir.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(dir).sin6_port) == kPuertoFirebird;
    }
    return false;
}

}  // namespace

extern "C" ssize_t send(int fd, const void* datos, size_t n, int opciones) {
    static const auto original = reinterpret_cast<FuncionSend>(dlsym(RTLD_NEXT, "send"));
    if (fd >= 0 && fd < kMaxDescriptor && !esperando[fd].load() && es_de_firebird(fd)) {
        esperando[fd].store(true);
    }
    return original(fd, datos, n, opciones);
}

extern "C" ssize_t recv(int fd, void* datos, size_t n, int opciones) {
    static const auto original = reinterpret_cast<FuncionRecv>(dlsym(RTLD_NEXT, "recv"));
    if (fd >= 0 && fd < kMaxDescriptor && esperando[fd].exchange(false)) {
        ++viajes;
    }
    return original(fd, datos, n, opciones);
}

namespace fe::bench {

long viajes_red() {
    return viajes.load();
}

}  // namespace fe::bench
