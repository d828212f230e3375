// envio-fe-sim: a stand-in for the e-invoicing providers' HTTPS services (FACTURA1, DISPAPELES,
// PLEMSI) on 127.0.0.1, for tests and demonstrations.

#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "tools/sim/control.h"
#include "tools/sim/servidor_tls.h"
#include "tools/sim/simulador.h"

namespace {

// Printed to standard output for --help, and to standard error after the message when the options
// are wrong.
constexpr const char* kUso = R"(usage: envio-fe-sim --cert FILE --key FILE [options]

Serves the providers' HTTPS services on 127.0.0.1 and prints "PORT <n>" once it listens. Requests
are answered concurrently; with --record, the largest number held at once is kept in the file
"simultaneas.txt" of that folder.

  --port N           port to listen on (0, the default: any free port)
  --cert FILE        server certificate (PEM)
  --key FILE         its private key (PEM)
  --scenario NAME    scenario for every request (default "acepta")
  --control FILE     control file read again for every request (scenario, credentials; see
                     tools/sim/control.h); it overrides the options
  --record DIR       folder for the requests received and the documents accepted
  --user U           user expected (FACTURA1 sign-in and invoice, DISPAPELES "usuario")
  --password P       password expected (FACTURA1, DISPAPELES "contrasenia")
  --token T          token expected (DISPAPELES "token", PLEMSI bearer)
  --delay S          seconds the "lento" answer waits (default 5; fractions allowed)
  --latency S        seconds every answer waits, as a distant provider's (default 0)
  --size BYTES       size of the "grande" answer (default 110000000)

Scenarios: acepta, sin-blancos, con-blanco, existente, existente-02, intermitencia, rechazo-99,
rechazo-99-sin-descripcion, error-texto, auth-rechazada, sin-token, rechazo, sin-estado,
sin-cufe, error-mensaje, estado-401, estado-401-binario, estado-422, estado-422-errores,
estado-500, estado-502, estado-502-mensaje, lento, cortada, gzip, redirige, redirige-otro-host,
pdf, grande, cude-vacio, cufe-nul, cufe-salto, cufe-largo, eco-clave.
Stops cleanly on SIGTERM or SIGINT.
)";

struct Opciones {
    int puerto = 0;
    std::string certificado;
    // Path of the private key file from --key. The password from --password is another thing and
    // goes into control.
    std::string clave;
    fe::sim::Control control;
    std::optional<std::filesystem::path> archivo_control;
    std::optional<std::filesystem::path> grabacion;
};

// Every option but --help takes the next argument as its value, whatever it looks like, and an
// error is thrown for main to report. Options that set a field directly may be repeated, and the
// last one counts.
Opciones leer_opciones(int argc, char** argv) {
    Opciones o;
    for (int i = 1; i < argc; ++i) {
        const std::string nombre = argv[i];
        // Tested before a value is asked for, so --help works as the last argument and without
        // --cert or --key.
        if (nombre == "--help") {
            std::cout << kUso;
            std::exit(0);
        }
        // Comes before the name is known to be valid, so an unknown option at the very end is
        // reported as missing its value.
        if (i + 1 >= argc) {
            throw std::invalid_argument("missing value for " + nombre);
        }
        const std::string valor = argv[++i];
        if (nombre == "--port") {
            // stoi throws on text that is no number or does not fit an int; main catches both like
            // any other option error.
            o.puerto = std::stoi(valor);
        } else if (nombre == "--cert") {
            o.certificado = valor;
        } else if (nombre == "--key") {
            o.clave = valor;
        } else if (nombre == "--scenario") {
            // The settings are named in Spanish inside the control, so each English option is
            // mapped to its key here: --delay to "demora", --size to "tamano".
            fe::sim::aplicar_ajuste(o.control, "escenario", valor);
        } else if (nombre == "--control") {
            o.archivo_control = valor;
        } else if (nombre == "--record") {
            o.grabacion = valor;
        } else if (nombre == "--user") {
            fe::sim::aplicar_ajuste(o.control, "usuario", valor);
        } else if (nombre == "--password") {
            fe::sim::aplicar_ajuste(o.control, "clave", valor);
        } else if (nombre == "--token") {
            fe::sim::aplicar_ajuste(o.control, "token", valor);
        } else if (nombre == "--delay") {
            fe::sim::aplicar_ajuste(o.control, "demora", valor);
        } else if (nombre == "--latency") {
            fe::sim::aplicar_ajuste(o.control, "latencia", valor);
        } else if (nombre == "--size") {
            fe::sim::aplicar_ajuste(o.control, "tamano", valor);
        } else {
            throw std::invalid_argument("unknown option " + nombre);
        }
    }
    if (o.certificado.empty() || o.clave.empty()) {
        throw std::invalid_argument("--cert and --key are required");
    }
    return o;
}

}  // namespace

// Exit codes: 2 for wrong options, 1 when the certificate or the port fails, 0 after a stop by
// signal or --help. The order of the steps matters: block signals, build the server, listen,
// announce the port, start the watcher, then serve.
int main(int argc, char** argv) {
    Opciones opciones;
    try {
        opciones = leer_opciones(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "envio-fe-sim: " << e.what() << "\n\n" << kUso;
        return 2;
    }

    // Signals are taken by one thread with sigwait; a client that goes away mid-answer must not
    // end the process.
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGTERM);
    sigaddset(&senales, SIGINT);
    // Must come before any thread is started, because threads inherit this mask; one with SIGTERM
    // unblocked could take the signal and end the process at once, without the orderly stop.
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // Declared before the server, so it is destroyed after it: the handlers below hold a reference
    // to it.
    fe::sim::Simulador simulador(opciones.control, opciones.archivo_control, opciones.grabacion);
    fe::sim::ServidorTls servidor(opciones.certificado, opciones.clave);
    if (!servidor.is_valid()) {
        std::cerr << "envio-fe-sim: cannot load the certificate or the key\n";
        return 1;
    }
    const auto atender = [&simulador](const httplib::Request& req, httplib::Response& res) {
        simulador.atender(req, res);
    };
    // The pattern matches every path, so choosing the service, or refusing an unknown path, is
    // left to the simulator. The same handler serves the three methods.
    servidor.Post(".*", atender);
    servidor.Get(".*", atender);
    servidor.Put(".*", atender);

    // With port 0 the system picks one, and the result is the real number; zero or less means
    // failure.
    const int puerto = servidor.escuchar_en(opciones.puerto);
    if (puerto <= 0) {
        std::cerr << "envio-fe-sim: cannot listen on 127.0.0.1\n";
        return 1;
    }
    // The socket already listens at this point, so a client may connect as soon as it reads the
    // line; the connection waits in the queue until serving starts. endl flushes, which a parent
    // reading through a pipe depends on.
    std::cout << "PORT " << puerto << std::endl;

    std::thread vigilante([&] {
        int senal = 0;
        // A signal that came before this thread started is still pending, because it was blocked,
        // and is taken here at once.
        sigwait(&senales, &senal);
        simulador.parar();
        // Closes the listening socket, which is what lets listen_after_bind return in the main
        // thread.
        servidor.parar();
    });
    // Blocks the main thread for the whole life of the server.
    servidor.listen_after_bind();
    if (vigilante.joinable()) {
        // listen_after_bind only returns after stop(); the watcher has finished or is finishing.
        vigilante.join();
    }
    return 0;
}
