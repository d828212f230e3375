#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fe::prueba {

// A text quoted for the shell.
std::string citar_shell(const std::string& texto);

// Output and exit status of a shell command, standard error included (-1 when it did not exit).
struct Salida {
    int estado = 0;
    std::string texto;
};
// Throws when the shell cannot be started.
Salida ejecutar(const std::string& comando);

// Waits for a child process to end; kills it when it has not ended within the time given, so
// that a test never hangs on it. Its wait status, and whether it ended by itself in time.
struct FinProceso {
    int estado = 0;
    bool a_tiempo = true;
};
FinProceso esperar_o_matar(pid_t pid, std::chrono::milliseconds plazo);

// Exit status and the two outputs of a program run directly (no shell).
struct Resultado {
    int estado = -1;
    std::string salida;
    std::string error;
};

// A program started in the background with the arguments and the environment changes (nullopt
// removes a variable), its outputs written to files in the folder ("stdout.txt", "stderr.txt", or
// the names given). The destructor kills it when it is still running.
class ProgramaEnMarcha {
public:
    ProgramaEnMarcha(const std::filesystem::path& programa, const std::vector<std::string>& args,
                     const std::map<std::string, std::optional<std::string>>& entorno,
                     const std::filesystem::path& carpeta, const std::string& nombre = "");
    ~ProgramaEnMarcha();
    ProgramaEnMarcha(const ProgramaEnMarcha&) = delete;
    ProgramaEnMarcha& operator=(const ProgramaEnMarcha&) = delete;

    pid_t pid() const { return pid_; }
    void senal(int senal) const;
    // Waits until it ends; kills it and records a test failure when it has not ended in time.
    // The exit status is -1 when it did not exit by itself (a signal ended it).
    Resultado esperar(std::chrono::milliseconds plazo);
    // Whether it has ended (without waiting); the result is then kept for esperar().
    bool termino();

private:
    Resultado recoger(int estado);

    pid_t pid_ = -1;
    std::filesystem::path salida_;
    std::filesystem::path error_;
    std::optional<int> estado_;
};
// Runs the program with the arguments and the environment changes (nullopt removes a variable),
// its outputs written to files in the folder; kills it and records a test failure after 60 s.
Resultado ejecutar_programa(const std::filesystem::path& programa,
                            const std::vector<std::string>& args,
                            const std::map<std::string, std::optional<std::string>>& entorno,
                            const std::filesystem::path& carpeta);

}  // namespace fe::prueba
