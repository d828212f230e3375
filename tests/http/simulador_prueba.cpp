/*
 * Runs the provider simulator as a child process for the HTTP tests and reads back what it
 * recorded. A ProcesoSimulador forks the program, learns the port from the first line on the
 * child's standard output and ends the child in its destructor. SimuladorCompartido keeps one such
 * process for the whole test program: tests steer it by rewriting its control file and collect its
 * requests from the recording folder. The test certificates are made the first time they are
 * needed, which starting a simulator without --cert already causes.
 */
#include "tests/http/simulador_prueba.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "tests/support/procesos.h"

namespace fe::prueba {

std::filesystem::path programa_simulador() {
    return FE_SIM_PATH;
}

namespace {

// Looks for --cert alone: options that name it must bring their own --key, because then neither is
// added.
std::vector<std::string> con_certificado(std::vector<std::string> opciones) {
    const bool tiene_cert = std::find(opciones.begin(), opciones.end(), "--cert") != opciones.end();
    if (!tiene_cert) {
        const auto& dir = carpeta_certificados();
        opciones.insert(opciones.end(), {"--cert", (dir / "servidor.pem").string(), "--key",
                                         (dir / "servidor.key").string()});
    }
    return opciones;
}

// The first line the child writes, within a few seconds.
std::string primera_linea(int fd) {
    std::string linea;
    char c;
    while (linea.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // The 10 s limit holds for each byte, not for the line. A time-out, an error or the end of
        // the pipe returns what came so far, and the caller judges it by its prefix.
        if (::poll(&p, 1, 10000) <= 0 || ::read(fd, &c, 1) != 1) {
            break;
        }
        linea += c;
    }
    return linea;
}

// The shared simulator's options; its control file starts empty.
std::vector<std::string> opciones_compartidas(const std::filesystem::path& grabacion,
                                              const std::filesystem::path& control) {
    escribir_archivo(control, "");
    return {"--record",   grabacion.string(),
            "--control",  control.string(),
            "--user",     SimuladorCompartido::kUsuario,
            "--password", SimuladorCompartido::kClave,
            "--token",    SimuladorCompartido::kToken};
}

}  // namespace

const std::filesystem::path& carpeta_certificados() {
    static CarpetaTemporal carpeta("fe-ca");
    // If the script fails, the exception leaves hecha uninitialised, so the next call runs the
    // script again in the same folder.
    static const bool hecha = [] {
        const std::string orden =
            std::string(FE_SOURCE_DIR) + "/tools/make-test-ca.sh '" + carpeta.ruta().string() + "'";
        if (std::system(orden.c_str()) != 0) {
            throw std::runtime_error("tools/make-test-ca.sh failed");
        }
        return true;
    }();
    (void)hecha;
    return carpeta.ruta();
}

ProcesoSimulador::ProcesoSimulador(const std::vector<std::string>& opciones) {
    std::vector<std::string> args = {FE_SIM_PATH, "--port", "0"};
    for (const auto& o : con_certificado(opciones)) {
        args.push_back(o);
    }
    // Everything the child needs is made before fork: only async-signal-safe calls after it.
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until execv.
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int tubo[2];
    // O_CLOEXEC closes both ends at execv, but the dup2 copy on standard output stays open. That
    // copy is then the child's one write end, and the pipe ends when the child does.
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    // If execv fails, _exit leaves without running the exit handlers or flushing the buffers
    // copied from the parent.
    if (pid_ == 0) {
        ::dup2(tubo[1], STDOUT_FILENO);
        const int nulo = ::open("/dev/null", O_WRONLY);
        ::dup2(nulo, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(tubo[1]);
    // The parent's write end must be closed by now, or a child that died early would cost the full
    // wait instead of an immediate end of file.
    const std::string linea = primera_linea(tubo[0]);
    ::close(tubo[0]);
    // The child is killed and reaped here because the destructor does not run when a constructor
    // throws.
    if (linea.rfind("PORT ", 0) != 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("envio-fe-sim did not start: '" + linea + "'");
    }
    // For "PORT 40123\n", substr(5) is "40123\n" and stoi stops at the line break, giving 40123.
    puerto_ = std::stoi(linea.substr(5));
}

ProcesoSimulador::~ProcesoSimulador() {
    ::kill(pid_, SIGTERM);
    // A simulator that does not stop must not hold the test program until CTest's time-out.
    if (!esperar_o_matar(pid_, std::chrono::seconds(10)).a_tiempo) {
        std::cerr << "envio-fe-sim did not stop on SIGTERM within 10 s: killed\n";
    }
}

std::string ProcesoSimulador::url(const std::string& ruta) const {
    return "https://127.0.0.1:" + std::to_string(puerto_) + ruta;
}

SimuladorCompartido& SimuladorCompartido::instancia() {
    // The certificate folder is built while s is being built, so at exit it is destroyed after s
    // has stopped its process.
    static SimuladorCompartido s;
    return s;
}

// The process must stay the last member: its options use both paths and write the control file
// before the simulator starts. Destruction runs the other way, so the process stops before the
// folder object goes.
SimuladorCompartido::SimuladorCompartido()
    : carpeta_("fe-sim"),
      grabacion_(carpeta_ / "grabacion"),
      archivo_control_(carpeta_ / "control.txt"),
      proceso_(opciones_compartidas(grabacion_, archivo_control_)) {}

void SimuladorCompartido::control(const std::string& escenario, const std::string& mas_lineas) {
    // Replaces the whole file, so lines given in an earlier call are gone unless they are passed
    // again.
    escribir_archivo(archivo_control_, "escenario=" + escenario + "\n" + mas_lineas);
}

std::vector<std::string> SimuladorCompartido::peticiones() const {
    std::vector<std::filesystem::path> archivos;
    if (std::filesystem::exists(grabacion_)) {
        for (const auto& e : std::filesystem::directory_iterator(grabacion_)) {
            if (e.path().filename().string().rfind("peticion-", 0) == 0) {
                archivos.push_back(e.path());
            }
        }
    }
    // Directory iteration has no fixed order; the order of arrival comes from the file names
    // compared as text.
    std::sort(archivos.begin(), archivos.end());
    std::vector<std::string> r;
    for (const auto& a : archivos) {
        r.push_back(leer_archivo(a));
    }
    return r;
}

// For "POST / HTTP/1.1\r\nHost: a\r\n\r\nxy", fin is 24, the lines are the two before it and the
// body starts at 28, "xy". Without a blank line everything counts as header and the body is empty.
PeticionGrabada partir_peticion(const std::string& bruto) {
    PeticionGrabada r;
    const auto fin = bruto.find("\r\n\r\n");
    const std::string cabecera = bruto.substr(0, fin);
    r.cuerpo = fin == std::string::npos ? "" : bruto.substr(fin + 4);
    std::size_t desde = 0;
    while (desde <= cabecera.size()) {
        const auto hasta = cabecera.find("\r\n", desde);
        r.lineas.push_back(cabecera.substr(desde, hasta - desde));
        if (hasta == std::string::npos) {
            break;
        }
        desde = hasta + 2;
    }
    return r;
}

}  // namespace fe::prueba
