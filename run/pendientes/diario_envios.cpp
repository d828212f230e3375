#include "run/pendientes/diario_envios.h"

#include <fstream>
#include <iterator>
#include <tuple>
#include <unordered_map>

#include "run/diario.h"
#include "run/pendientes/lectura_fechas.h"
#include "run/rango_fechas.h"
#include "services/text/fechas.h"

namespace fe::pendientes {
namespace {

// The mark of a settled entry, written over the first byte of its line.
constexpr char kSaldada = '#';

// The days of the window by their date text without its first character; a text that two days
// share is ambiguous and maps to nothing.
std::unordered_map<std::string, std::optional<Fecha>> fechas_sin_primero(
    const FormatoRegional& regional, const Fecha& hoy, int dias) {
    std::unordered_map<std::string, std::optional<Fecha>> r;
    for (int d = 0; d <= dias; ++d) {
        const Fecha f = restar_dias(hoy, d);
        const std::string texto = formatear_fecha(f, regional);
        auto [it, nuevo] = r.emplace(texto.substr(1), f);
        if (!nuevo) {
            it->second.reset();
        }
    }
    return r;
}

// The moment of a settled entry: its time as written, its day found by the rest of its date.
std::optional<FechaHora> momento_saldado(
    const std::string& momento, const FormatoRegional& regional,
    const std::unordered_map<std::string, std::optional<Fecha>>& dias) {
    // Short date, blank, long time.
    const std::size_t blanco = momento.rfind(' ');
    if (blanco == std::string::npos || blanco == 0) {
        return std::nullopt;
    }
    const std::optional<Hora> hora = leer_hora(momento.substr(blanco + 1), regional);
    if (!hora) {
        return std::nullopt;
    }
    const auto it = dias.find(momento.substr(1, blanco - 1));
    if (it == dias.end() || !it->second) {
        return std::nullopt;
    }
    return FechaHora{*it->second, *hora};
}

}  // namespace

LecturaDiario leer_diario(const std::filesystem::path& archivo, const FormatoRegional& regional,
                          const Fecha& hoy, int dias) {
    LecturaDiario r;
    if (archivo.empty()) {
        return r;
    }
    try {
        for (const EntradaDiario& e : DiarioCufe(archivo).leer()) {
            r.sin_guardar.insert(e.fact_id);
        }
    } catch (const ErrorDiario& e) {
        r.error = e.what();
        return r;
    }
    std::ifstream f(archivo, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto por_texto = fechas_sin_primero(regional, hoy, dias);
    std::string_view resto = texto;
    for (std::size_t fin = resto.find("\r\n"); fin != std::string_view::npos;
         fin = resto.find("\r\n")) {
        std::string linea(resto.substr(0, fin));
        resto.remove_prefix(fin + 2);
        if (linea.empty() || linea.front() != kSaldada) {
            continue;
        }
        // Any byte the journal does not escape stands for the lost one while the fields are read.
        linea.front() = '0';
        const std::optional<EntradaDiario> e = leer_linea_diario(linea);
        if (!e) {
            continue;
        }
        const std::optional<FechaHora> momento = momento_saldado(e->momento, regional, por_texto);
        if (!momento) {
            continue;
        }
        auto [it, nuevo] = r.ultimo_guardado.emplace(e->canal, *momento);
        if (!nuevo &&
            std::tie(it->second.fecha, it->second.hora) < std::tie(momento->fecha, momento->hora)) {
            it->second = *momento;
        }
    }
    return r;
}

}  // namespace fe::pendientes
