#include "tools/sim/servidor_tls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

namespace fe::sim {
namespace {

constexpr int kEsperaMs = 100;       // slice of every wait, so that a stop is seen at once
constexpr int kTiempoLecturaS = 5;   // a client silent this long mid-request is dropped
constexpr int kTiempoInactivoS = 5;  // an idle keep-alive connection is closed after this
constexpr int kPeticionesPorConexion = 100;
constexpr std::size_t kHilos = 64;

bool esperar(int sock, short eventos, int ms) {
    pollfd p{sock, eventos, 0};
    return ::poll(&p, 1, ms) > 0 && (p.revents & (eventos | POLLHUP | POLLERR)) != 0;
}

void direccion(int sock, bool local, std::string& ip, int& puerto) {
    sockaddr_storage a{};
    socklen_t largo = sizeof a;
    const int rc = local ? ::getsockname(sock, reinterpret_cast<sockaddr*>(&a), &largo)
                         : ::getpeername(sock, reinterpret_cast<sockaddr*>(&a), &largo);
    if (rc != 0 || a.ss_family != AF_INET) {
        return;
    }
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    char texto[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &v4->sin_addr, texto, sizeof texto);
    ip = texto;
    puerto = ntohs(v4->sin_port);
}

// A TLS stream over one accepted connection that records every byte it reads.
class FlujoGrabado : public httplib::Stream {
public:
    FlujoGrabado(int sock, SSL* ssl) : sock_(sock), ssl_(ssl) {}

    std::string captura;

    bool is_readable() const override {
        return SSL_pending(ssl_) > 0 || esperar(sock_, POLLIN, kTiempoLecturaS * 1000);
    }
    bool is_writable() const override { return esperar(sock_, POLLOUT, kTiempoLecturaS * 1000); }

    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) {
            return -1;
        }
        const int n = SSL_read(ssl_, ptr, static_cast<int>(size));
        if (n <= 0) {
            return -1;
        }
        captura.append(ptr, static_cast<std::size_t>(n));
        return n;
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (size == 0) {
            return 0;
        }
        const int n = SSL_write(ssl_, ptr, static_cast<int>(size));
        return n > 0 ? n : -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& puerto) const override {
        direccion(sock_, false, ip, puerto);
    }
    void get_local_ip_and_port(std::string& ip, int& puerto) const override {
        direccion(sock_, true, ip, puerto);
    }
    socket_t socket() const override { return sock_; }

private:
    int sock_;
    SSL* ssl_;
};

thread_local FlujoGrabado* flujo_actual = nullptr;

}  // namespace

ServidorTls::ServidorTls(const std::string& certificado, const std::string& clave)
    : httplib::SSLServer(certificado.c_str(), clave.c_str()) {
    // One thread per connection, kept while the connection is: enough that a client with many
    // requests in flight (16 at most, on two kinds of connection) is never queued behind
    // connections that sit idle.
    new_task_queue = [] { return new httplib::ThreadPool(kHilos); };
}

int ServidorTls::escuchar_en(int puerto) {
    if (puerto == 0) {
        puerto = bind_to_any_port("127.0.0.1");
    } else if (!bind_to_port("127.0.0.1", puerto)) {
        return -1;
    }
    // Listening again on a listening socket only changes the length of its queue.
    if (puerto <= 0 || ::listen(svr_sock_, SOMAXCONN) != 0) {
        return -1;
    }
    return puerto;
}

const std::string& ServidorTls::peticion_en_curso() {
    static const std::string vacia;
    return flujo_actual != nullptr ? flujo_actual->captura : vacia;
}

void ServidorTls::parar() {
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) {
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
    }
}

bool ServidorTls::process_and_close_socket(socket_t sock) {
    timeval limite{kTiempoLecturaS, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
    // Answers go out in several small writes: without this each one waits for the client's
    // delayed acknowledgement.
    const int si = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &si, sizeof si);

    SSL* ssl = SSL_new(ssl_context());
    if (ssl != nullptr && SSL_set_fd(ssl, sock) == 1 && SSL_accept(ssl) == 1) {
        FlujoGrabado flujo(sock, ssl);
        flujo_actual = &flujo;
        for (int resto = kPeticionesPorConexion; resto > 0 && escuchando(); --resto) {
            // Wait for the next request in short slices: a stop must not wait for idle clients.
            bool hay_datos = SSL_pending(ssl) > 0;
            for (int ms = 0; !hay_datos && ms < kTiempoInactivoS * 1000 && escuchando();
                 ms += kEsperaMs) {
                hay_datos = esperar(sock, POLLIN, kEsperaMs);
            }
            if (!hay_datos) {
                break;
            }
            flujo.captura.clear();
            bool cerrada = false;
            const bool seguir =
                process_request(flujo, resto == 1, cerrada, [ssl](httplib::Request& r) {
                    r.ssl = ssl;
                    // Answers are compressed only where a scenario asks for it.
                    r.headers.erase("Accept-Encoding");
                });
            if (!seguir || cerrada) {
                break;
            }
        }
        flujo_actual = nullptr;
        SSL_shutdown(ssl);
    }
    ERR_clear_error();
    SSL_free(ssl);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

}  // namespace fe::sim
