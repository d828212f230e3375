/*
 * Runs other programs for the tests and collects their exit status and output. ejecutar hands a
 * command line to the shell and waits with no time limit. ProgramaEnMarcha forks the program
 * itself with its output going to files, and the caller may poll, signal or wait;
 * ejecutar_programa does it in one call with a limit of 60 seconds. estado_ stays empty until the
 * process has been reaped, and it is checked first so that the pid is not used after that.
 */
#include "tests/support/procesos.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {

std::string citar_shell(const std::string& texto) {
    std::string r = "'";
    for (char c : texto) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quoting closes, an escaped quote
            // follows and it opens again: it's becomes 'it'\''s'.
            r += "'\\''";
        } else {
            r += c;
        }
    }
    return r + "'";
}

Salida ejecutar(const std::string& comando) {
    Salida salida;
    FILE* p = popen((comando + " 2>&1").c_str(), "r");
    if (p == nullptr) {
        throw std::runtime_error("cannot run " + comando);
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
        salida.texto.append(buf, n);
    }
    const int estado = pclose(p);
    // -1 stands for a command ended by a signal, which has no exit code.
    salida.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return salida;
}

FinProceso esperar_o_matar(pid_t pid, std::chrono::milliseconds plazo) {
    FinProceso fin;
    const auto limite = std::chrono::steady_clock::now() + plazo;
    // With WNOHANG, waitpid gives 0 while the process still runs, and its pid once it has ended
    // and been reaped.
    while (waitpid(pid, &fin.estado, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limite) {
            kill(pid, SIGKILL);
            // Reaps the killed process, which would otherwise stay as a zombie; recoger turns a
            // status of death by signal into -1.
            waitpid(pid, &fin.estado, 0);
            fin.a_tiempo = false;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fin;
}

ProgramaEnMarcha::ProgramaEnMarcha(const std::filesystem::path& programa,
                                   const std::vector<std::string>& args,
                                   const std::map<std::string, std::optional<std::string>>& entorno,
                                   const std::filesystem::path& carpeta, const std::string& nombre)
    : salida_(carpeta / (nombre.empty() ? "stdout.txt" : nombre + ".stdout.txt")),
      error_(carpeta / (nombre.empty() ? "stderr.txt" : nombre + ".stderr.txt")) {
    std::vector<std::string> todos{programa.string()};
    todos.insert(todos.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : todos) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        if (!freopen(salida_.c_str(), "w", stdout) || !freopen(error_.c_str(), "w", stderr)) {
            // _exit leaves without running the exit handlers or flushing the buffers copied from
            // the test process. 126 tells that an output file could not be opened, 127 that execv
            // failed.
            _exit(126);
        }
        for (const auto& [variable, valor] : entorno) {
            if (valor) {
                setenv(variable.c_str(), valor->c_str(), 1);
            } else {
                unsetenv(variable.c_str());
            }
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid_ < 0) {
        throw std::runtime_error("cannot start " + programa.string());
    }
}

ProgramaEnMarcha::~ProgramaEnMarcha() {
    if (pid_ > 0 && !estado_) {
        kill(pid_, SIGKILL);
        int estado = 0;
        waitpid(pid_, &estado, 0);
    }
}

void ProgramaEnMarcha::senal(int senal) const {
    // Once the process is reaped, its pid may belong to another one.
    if (!estado_) {
        kill(pid_, senal);
    }
}

bool ProgramaEnMarcha::termino() {
    if (estado_) {
        return true;
    }
    int estado = 0;
    if (waitpid(pid_, &estado, WNOHANG) == pid_) {
        estado_ = estado;
    }
    return estado_.has_value();
}

Resultado ProgramaEnMarcha::esperar(std::chrono::milliseconds plazo) {
    if (!estado_) {
        const FinProceso fin = esperar_o_matar(pid_, plazo);
        if (!fin.a_tiempo) {
            ADD_FAILURE() << "the program did not end";
        }
        // Kept so that a second call gives the same result without waiting on a pid that is gone.
        estado_ = fin.estado;
    }
    return recoger(*estado_);
}

Resultado ProgramaEnMarcha::recoger(int estado) {
    Resultado r;
    r.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    r.salida = leer_archivo(salida_);
    r.error = leer_archivo(error_);
    return r;
}

Resultado ejecutar_programa(const std::filesystem::path& programa,
                            const std::vector<std::string>& args,
                            const std::map<std::string, std::optional<std::string>>& entorno,
                            const std::filesystem::path& carpeta) {
    ProgramaEnMarcha enmarcha(programa, args, entorno, carpeta);
    return enmarcha.esperar(std::chrono::seconds(60));
}

}  // namespace fe::prueba
