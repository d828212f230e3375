#pragma once

#include <chrono>
#include <coroutine>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/bucle_esperas.h"

namespace fe::hka {

// How a run of the helper ended.
struct FinAuxiliar {
    enum class Tipo {
        terminado,       // exited by itself: codigo
        senal,           // killed by a signal: senal
        tiempo_agotado,  // still running at the time limit: killed, with every process it started
        cortado,         // still running when the grace after a stop request ran out: killed too
        no_iniciado,     // could not be started: error (errno)
    };
    Tipo tipo = Tipo::terminado;
    int codigo = 0;
    int senal = 0;
    int error = 0;
    std::string salida;  // what it wrote on its standard output (at most 64 KiB)
};

// One run of the helper program, waiting in the loop of waits: the program started without
// arguments, with the inherited environment, in a process group of its own; the entrada on its
// standard input (then end of file), its standard output collected, its standard error
// inherited, no other descriptor of this process open in it. It ends with this process, however
// this one ends. This process's current folder never changes.
//
// Awaited by a task (`FinAuxiliar fin = co_await proceso;`), which is resumed from a turn of the
// loop once the helper has ended, or once the limit has passed and it has been killed with its
// group. Destroyed before that, it kills the helper and reaps it.
class ProcesoAuxiliar {
public:
    using Reloj = std::chrono::steady_clock;

    // Starts it. Throws std::system_error only when the system refuses the means to talk to it
    // (no descriptors left); a program that cannot be started ends at once as no_iniciado.
    ProcesoAuxiliar(BucleEsperas& bucle, const std::filesystem::path& programa, std::string entrada,
                    Reloj::time_point limite);
    ~ProcesoAuxiliar();
    ProcesoAuxiliar(const ProcesoAuxiliar&) = delete;
    ProcesoAuxiliar& operator=(const ProcesoAuxiliar&) = delete;

    // A stop was requested: the helper gets at most `gracia` from now, and is then cut.
    void cortar(Reloj::duration gracia);

    bool terminado() const { return fin_.has_value(); }

    bool await_ready() const noexcept { return fin_.has_value(); }
    void await_suspend(std::coroutine_handle<> quien) { esperando_ = quien; }
    FinAuxiliar await_resume() { return std::move(*fin_); }

private:
    void iniciar(const std::filesystem::path& programa);
    void al_socket(short listos);
    void al_proceso();
    void vigilar_socket();
    void poner_limite(Reloj::time_point limite);
    void terminar(FinAuxiliar fin);
    void matar();
    bool leer_disponible();

    BucleEsperas& bucle_;
    std::string entrada_;
    std::size_t enviado_ = 0;
    int nuestro_ = -1;  // our end of the socket pair
    int proceso_ = -1;  // the helper's process descriptor, or -1 (then it is looked for often)
    pid_t pid_ = -1;
    bool recogido_ = false;
    bool escritura_cerrada_ = false;
    bool fin_de_salida_ = false;
    bool cortado_ = false;
    Reloj::time_point limite_;
    std::optional<BucleEsperas::Plazo> plazo_;
    std::optional<BucleEsperas::Plazo> sondeo_;
    std::optional<BucleEsperas::Plazo> reanudar_;
    std::string salida_;
    std::optional<FinAuxiliar> fin_;
    std::coroutine_handle<> esperando_;
};

// The same run, waited for here: returns once it has ended or the limit has passed; once the
// descriptor `parada` is readable (a stop was requested; -1: none is watched), the limit is at
// most `gracia` from then.
FinAuxiliar ejecutar_auxiliar(const std::filesystem::path& programa, std::string_view entrada,
                              std::chrono::steady_clock::time_point limite, int parada = -1,
                              std::chrono::steady_clock::duration gracia = {});

}  // namespace fe::hka
