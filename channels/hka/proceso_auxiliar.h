#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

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

// Runs the program without arguments, with the inherited environment, in a process group of its
// own: the entrada on its standard input (then end of file), its standard output collected, its
// standard error inherited, no other descriptor of this process open in it. It ends with this
// process, however this one ends. Waits until it ends or the limit passes; once the descriptor
// `parada` is readable (a stop was requested; -1: none is watched), the limit is at most `gracia`
// from then. Never changes this process's current folder. Throws std::system_error only when the
// system refuses the means to talk to it (no descriptors left).
FinAuxiliar ejecutar_auxiliar(const std::filesystem::path& programa, std::string_view entrada,
                              std::chrono::steady_clock::time_point limite, int parada = -1,
                              std::chrono::steady_clock::duration gracia = {});

}  // namespace fe::hka
