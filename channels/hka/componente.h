#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fe::hka {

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
    };
    static ResultadoLlamada de(Desenlace desenlace) {
        ResultadoLlamada r;
        r.desenlace = desenlace;
        return r;
    }

    Desenlace desenlace = Desenlace::hecha;
    int retorno = 0;
    int senal = 0;
    int codigo = 0;
    int error = 0;
    std::string detalle;
};

// The provider's library, called through the helper envio-fe-hka: each call loads the library in
// a process of its own, enters the folder and calls the function there, so that a component that
// crashes, exits or hangs ends that call only. This process's current folder never changes.
class ComponenteHka {
public:
    ComponenteHka(std::filesystem::path auxiliar, std::string libreria, std::chrono::seconds tiempo,
                  MedidasHka& medidas);

    // funcion is kEnviarCustom (16 texts) or kEnviarArchivo (10 texts); the final integer is 1.
    ResultadoLlamada llamar(std::string_view funcion, const std::vector<std::string>& textos,
                            const std::filesystem::path& carpeta) const;

    // The cause of a call that did not return, as the error line gives it (WIN1252).
    std::string describir(const ResultadoLlamada& resultado, std::string_view funcion) const;

private:
    std::filesystem::path auxiliar_;
    std::string libreria_;
    std::chrono::seconds tiempo_;
    MedidasHka& medidas_;
};

}  // namespace fe::hka
