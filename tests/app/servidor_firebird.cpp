/*
 * Starts a private Firebird server for a test and stops it when the object goes away. The
 * constructor takes a machine-wide file lock, checks that the port is free, prepares the folders
 * and databases, sets a fresh SYSDBA password and only then launches the server, returning once it
 * accepts connections. Both the password tool and the server are launched through one
 * fork-and-exec helper that drops root. A failure at any of these steps throws, with the child's
 * captured output where a child ran.
 */
#include "tests/app/servidor_firebird.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/bases_prueba.h"
#include "tests/support/procesos.h"

namespace fe::prueba {
namespace {

namespace fs = std::filesystem;

constexpr const char* kServidor = "/usr/sbin/firebird";
// The installed server's own user database, not a copy: the password set here outlasts the test,
// until another one is set.
constexpr const char* kSeguridad = "/var/lib/firebird/3.0/system/security3.fdb";

// Tries a TCP connection on loopback and drops it at once. Before the start a success means a
// conflict; after it, that the server is ready.
bool puerto_abierto() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_port = htons(3050);
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool abierto = connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0;
    close(s);
    return abierto;
}

// Runs a program as the user firebird, with the server's lock folder; returns the child's pid.
pid_t como_firebird(const std::vector<std::string>& args, const fs::path& bloqueos,
                    const fs::path& entrada, const fs::path& salida) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("FIREBIRD_LOCK", bloqueos.c_str(), 1);
        if ((!entrada.empty() && !freopen(entrada.c_str(), "r", stdin)) ||
            !freopen(salida.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) {
            // _exit skips the exit handlers and stdio buffers copied from the parent, which would
            // otherwise run or be written twice.
            _exit(126);
        }
        std::vector<std::string> todo = {"setpriv", "--reuid=firebird", "--regid=firebird",
                                         "--init-groups"};
        todo.insert(todo.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : todo) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execvp("setpriv", argv.data());
        _exit(127);
    }
    return pid;
}

// Changes only what already exists under ruta, so call it after the files are written.
void dar_a_firebird(const fs::path& ruta) {
    if (std::system(("chown -R firebird:firebird '" + ruta.string() + "'").c_str()) != 0) {
        throw std::runtime_error("chown failed for " + ruta.string());
    }
}

// Returns "fe" and six hex digits, such as a draw of 26 giving 26 % 16 = 10, 'a'. Letters and
// digits alone need no escaping inside the quoted SQL text.
std::string clave_nueva() {
    std::random_device azar;
    std::string clave = "fe";
    for (int i = 0; i < 6; ++i) {
        clave += "0123456789abcdef"[azar() % 16];
    }
    return clave;
}

}  // namespace

// The lock is released on return, so the constructor can take it again. Do not call this while the
// same process holds a ServidorFirebird: flock treats the second open as another owner and would
// wait forever.
std::string ServidorFirebird::impedimento() {
    if (geteuid() != 0) {
        return "the Firebird server tests need root";
    }
    if (access(kServidor, X_OK) != 0 || access(kSeguridad, F_OK) != 0) {
        return "no Firebird server installed";
    }
    // Wait for another test program's server to stop before looking at the port.
    Candado candado{open("/tmp/fe-servidor-firebird.lock", O_CREAT | O_RDWR, 0666)};
    if (candado.fd >= 0) {
        flock(candado.fd, LOCK_EX);
    }
    if (puerto_abierto()) {
        return "a Firebird server of the machine already listens on 127.0.0.1:3050";
    }
    return "";
}

ServidorFirebird::ServidorFirebird() {
    candado_.fd = open("/tmp/fe-servidor-firebird.lock", O_CREAT | O_RDWR, 0666);
    if (candado_.fd < 0 || flock(candado_.fd, LOCK_EX) != 0) {
        throw std::runtime_error("cannot lock /tmp/fe-servidor-firebird.lock");
    }
    if (puerto_abierto()) {
        throw std::runtime_error("another Firebird server listens on 127.0.0.1:3050");
    }

    // The server's own lock folder keeps its lock files apart from the embedded engine's.
    fs::permissions(bloqueos_.ruta(), fs::perms::owner_all | fs::perms::group_all);
    dar_a_firebird(bloqueos_.ruta());
    fs::create_directories("/run/firebird3.0");
    dar_a_firebird("/run/firebird3.0");

    crear_bases(carpeta_.ruta());
    fs::permissions(carpeta_.ruta(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    dar_a_firebird(carpeta_.ruta());

    clave_ = clave_nueva();
    const fs::path guion = bloqueos_ / "clave.sql";
    {
        std::ofstream f(guion);
        f << "CREATE OR ALTER USER SYSDBA PASSWORD '" << clave_ << "';\nCOMMIT;\n";
    }
    dar_a_firebird(guion);
    // The path names no host, so isql opens the file itself, before any server runs and without a
    // password.
    const pid_t isql = como_firebird({"isql-fb", "-q", "-user", "SYSDBA", kSeguridad},
                                     bloqueos_.ruta(), guion, bloqueos_ / "isql.txt");
    int estado = 0;
    waitpid(isql, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        throw std::runtime_error("cannot set the SYSDBA password:\n" +
                                 leer_archivo(bloqueos_ / "isql.txt"));
    }

    pid_ = como_firebird({kServidor}, bloqueos_.ruta(), {}, bloqueos_ / "servidor.txt");
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!puerto_abierto()) {
        // waitpid gives 0 while the child runs, so a server that exits early ends the wait before
        // the 10 s are over.
        if (std::chrono::steady_clock::now() > limite || waitpid(pid_, &estado, WNOHANG) != 0) {
            // The destructor does not run when the constructor throws, so the child is stopped and
            // reaped here.
            kill(pid_, SIGTERM);
            waitpid(pid_, &estado, 0);
            throw std::runtime_error("the Firebird server did not start:\n" +
                                     leer_archivo(bloqueos_ / "servidor.txt"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Members are destroyed after this body, candado_ last, so the next test program gets the lock
// only once this server has stopped.
ServidorFirebird::~ServidorFirebird() {
    if (pid_ > 0) {
        // A clean stop; a server that does not stop within 3 s is killed.
        kill(pid_, SIGTERM);
        esperar_o_matar(pid_, std::chrono::seconds(3));
    }
}

ServidorFirebird::Candado::~Candado() {
    if (fd >= 0) {
        close(fd);
    }
}

}  // namespace fe::prueba
