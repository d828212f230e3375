#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {

// Certificates made by tools/make-test-ca.sh into a temporary folder, once per test program:
// ca.pem (the test CA), servidor.pem/.key (127.0.0.1 and localhost), otro-host.pem/.key (another
// host name) and ca-ajena.pem (an unrelated CA).
const std::filesystem::path& carpeta_certificados();

// The simulator's program, envio-fe-sim of this build.
std::filesystem::path programa_simulador();

// A running envio-fe-sim. The constructor starts it on a free port of 127.0.0.1 with the test
// certificate (unless the options name --cert and --key) and waits for its "PORT" line; the
// destructor sends SIGTERM and waits for it to end.
class ProcesoSimulador {
public:
    explicit ProcesoSimulador(const std::vector<std::string>& opciones);
    ~ProcesoSimulador();
    ProcesoSimulador(const ProcesoSimulador&) = delete;
    ProcesoSimulador& operator=(const ProcesoSimulador&) = delete;

    int puerto() const { return puerto_; }
    // "https://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& ruta) const;

private:
    pid_t pid_ = -1;
    int puerto_ = 0;
};

// The simulator shared by the tests of one program: started on first use, stopped at exit. It
// records every request into a folder and reads a control file that a test rewrites to choose
// the scenario and the credentials expected.
class SimuladorCompartido {
public:
    static SimuladorCompartido& instancia();

    // Credentials the shared simulator expects.
    static constexpr const char* kUsuario = "usuario-fe";
    static constexpr const char* kClave = "Clave-Secreta-77";
    static constexpr const char* kToken = "token-empresa-4b1d";

    // Rewrites the control file: "escenario=..." and further "clave=valor" lines, besides the
    // credentials above.
    void control(const std::string& escenario, const std::string& mas_lineas = "");

    std::string url(const std::string& ruta) const { return proceso_.url(ruta); }
    int puerto() const { return proceso_.puerto(); }
    const std::filesystem::path& carpeta_grabacion() const { return grabacion_; }

    // The requests recorded so far, in order, each as received (request line, headers, body).
    std::vector<std::string> peticiones() const;

private:
    SimuladorCompartido();

    CarpetaTemporal carpeta_;
    std::filesystem::path grabacion_;
    std::filesystem::path archivo_control_;
    ProcesoSimulador proceso_;
};

// A recorded request taken apart: the request line and header lines, and the body.
struct PeticionGrabada {
    std::vector<std::string> lineas;
    std::string cuerpo;
};
PeticionGrabada partir_peticion(const std::string& bruto);

}  // namespace fe::prueba
