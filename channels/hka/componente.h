#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/bucle_esperas.h"
#include "services/tarea.h"

namespace fe {
class Parada;
class VigiaComponente;
}  // namespace fe

namespace fe::hka {

struct FinAuxiliar;

// Time spent in the component's calls, for the benchmarks.
struct MedidasHka {
    long llamadas = 0;
    std::int64_t nanos_total = 0;    // start of the helper to its end, as this process sees it
    std::int64_t nanos_carga = 0;    // loading the library in the helper
    std::int64_t nanos_llamada = 0;  // the function itself
};

// How one call of the component ended.
struct ResultadoLlamada {
    enum class Desenlace {
        hecha,           // the function returned; its result file is to be read
        sin_libreria,    // LibreriaHKA is empty
        sin_auxiliar,    // the helper could not be started (error) or read the request (detalle)
        no_carga,        // the library could not be loaded: detalle
        sin_funcion,     // the library lacks the function: detalle
        sin_carpeta,     // the folder could not be entered: detalle
        senal,           // the component crashed: senal
        salida,          // the component ended the process without returning: codigo
        tiempo_agotado,  // the component did not end in time: killed
        cortada,         // a stop was requested and the call did not end within the grace: killed
    };
    static ResultadoLlamada de(Desenlace desenlace) {
        ResultadoLlamada r;
        r.desenlace = desenlace;
        return r;
    }

    // Whether the component's function never ran (the call could not be made) or was cut at a
    // stop: what the call was to send is still owed.
    bool pendiente() const;

    Desenlace desenlace = Desenlace::hecha;
    int retorno = 0;
    int senal = 0;
    int codigo = 0;
    int error = 0;
    std::string detalle;
};

// What bounds the component's calls in a run.
struct LimitesHka {
    std::chrono::seconds tiempo{300};  // TiempoHKA: one call
    std::chrono::seconds gracia{10};   // TiempoHKAParada: a call once the stop is requested
    const Parada* parada = nullptr;    // the run's stop request
    // The run's count of calls in a row that did not end in time; every call is recorded there.
    VigiaComponente* vigia = nullptr;
};

// The provider's library, called through the helper envio-fe-hka: each call loads the library in
// a process of its own, enters the folder and calls the function there, so that a component that
// crashes, exits or hangs ends that call only. This process's current folder never changes.
class ComponenteHka {
public:
    ComponenteHka(std::filesystem::path auxiliar, std::string libreria, LimitesHka limites,
                  MedidasHka& medidas);

    // funcion is kEnviarCustom (16 texts) or kEnviarArchivo (10 texts); the final integer is 1.
    ResultadoLlamada llamar(std::string_view funcion, const std::vector<std::string>& textos,
                            const std::filesystem::path& carpeta) const;

    // The same call as a task's wait in the loop of waits, so that other invoices go on meanwhile
    // (each call has a helper process of its own).
    Tarea<ResultadoLlamada> llamar_en(BucleEsperas& bucle, std::string_view funcion,
                                      std::vector<std::string> textos,
                                      std::filesystem::path carpeta) const;

    // No further call is to be started: the run's stop was requested, or the component stopped
    // answering in time.
    bool detenido() const;

    // The cause of a call that did not return, as the error line gives it (WIN1252).
    std::string describir(const ResultadoLlamada& resultado, std::string_view funcion) const;

private:
    std::string peticion(std::string_view funcion, const std::vector<std::string>& textos,
                         const std::filesystem::path& carpeta) const;
    // What the helper's end says of the call, measured and counted.
    ResultadoLlamada terminar(const FinAuxiliar& fin,
                              std::chrono::steady_clock::time_point inicio) const;

    std::filesystem::path auxiliar_;
    std::string libreria_;
    LimitesHka limites_;
    MedidasHka& medidas_;
};

}  // namespace fe::hka
