#pragma once

#include <httplib.h>

#include <string>

namespace fe::sim {

// An HTTPS server on cpp-httplib that keeps the exact bytes of each request (request line, header
// lines and body as received), which cpp-httplib's parsed request does not: it reorders the
// headers. cpp-httplib still parses, routes and writes the answers; this class only does the TLS
// handshake and the keep-alive loop itself, through a stream that records what it reads.
class ServidorTls : public httplib::SSLServer {
public:
    ServidorTls(const std::string& certificado, const std::string& clave);

    // Binds 127.0.0.1 on the port (0: any free one) with a queue of pending connections long
    // enough for a client that opens many at once; the port, or -1. cpp-httplib queues 5: the
    // connections past the sixth were dropped and retried by the client a second later.
    int escuchar_en(int puerto);

    // The bytes of the request being handled, for a handler running on the connection's thread.
    static const std::string& peticion_en_curso();

    // Closes the listening socket, so that listen_after_bind returns, whether or not it has begun:
    // httplib's stop() does nothing before listen_after_bind has marked the server running, and a
    // SIGTERM that comes right after the "PORT" line would then leave the process serving forever.
    void parar();

private:
    bool process_and_close_socket(socket_t sock) override;
    // False once stop() has closed the listening socket; is_running() stays true until every
    // connection has ended, so the connections cannot wait for it.
    bool escuchando() const { return svr_sock_ != INVALID_SOCKET; }
};

}  // namespace fe::sim
