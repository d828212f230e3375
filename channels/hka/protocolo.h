#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fe::hka {

// What the program and its helper envio-fe-hka say to each other. The request goes to the helper's
// standard input (the texts can be large and hold the provider password, so they never go on the
// command line or into a file); the helper answers with one line and its exit status.

inline constexpr std::string_view kEnviarCustom = "EnviarCustom";
inline constexpr std::string_view kEnviarArchivo = "EnviarArchivo";
// The texts each function takes before its final integer.
inline constexpr std::size_t kTextosEnviarCustom = 16;
inline constexpr std::size_t kTextosEnviarArchivo = 10;

struct Peticion {
    std::string libreria;  // as the registry value LibreriaHKA gives it
    std::string carpeta;   // the folder the call runs in
    std::string funcion;   // kEnviarCustom or kEnviarArchivo
    std::vector<std::string> textos;
    int entero = 1;
};

std::string codificar_peticion(const Peticion& peticion);
// nullopt for a text that is not a whole request, or a function name with the wrong number of
// texts.
std::optional<Peticion> decodificar_peticion(std::string_view texto);

// Exit statuses of the helper; any other status, or a signal, comes from the component itself.
inline constexpr int kSalidaHecha = 0;
inline constexpr int kSalidaPeticion = 120;     // the request could not be read
inline constexpr int kSalidaCarga = 121;        // dlopen failed
inline constexpr int kSalidaFuncion = 122;      // dlsym failed
inline constexpr int kSalidaCarpeta = 123;      // the folder could not be entered
inline constexpr int kSalidaSinPrograma = 124;  // the program that started it had ended

// The helper's answer line.
struct Respuesta {
    bool hecha = false;  // the function returned
    int retorno = 0;
    std::int64_t nanos_carga = 0;    // dlopen and dlsym
    std::int64_t nanos_llamada = 0;  // the function itself
    std::string error;               // when not hecha: the loader's or the system's message
};

std::string linea_hecha(int retorno, std::int64_t nanos_carga, std::int64_t nanos_llamada);
std::string linea_error(std::string_view mensaje);
// nullopt when the text holds no answer line.
std::optional<Respuesta> leer_respuesta(std::string_view texto);

}  // namespace fe::hka
