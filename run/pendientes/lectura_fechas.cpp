/*
 * Turns the dates and times of log lines back into values, following the regional patterns. Both
 * public readers hand their pattern to one matcher, which walks pattern and text together and can
 * fill a date and a time. Each reader then takes the half it asked for and checks that it is a
 * real one. A mismatch anywhere gives nullopt, never a half-filled value.
 */
#include "run/pendientes/lectura_fechas.h"

#include <chrono>
#include <string>

namespace fe::pendientes {
namespace {

bool empieza(std::string_view texto, std::size_t pos, std::string_view marca) {
    return texto.substr(pos, marca.size()) == marca;
}

// Reads between minimo and maximo digits at pos; nullopt when fewer than minimo are there.
std::optional<int> digitos(std::string_view texto, std::size_t& pos, std::size_t minimo,
                           std::size_t maximo) {
    int valor = 0;
    std::size_t leidos = 0;
    while (leidos < maximo && pos < texto.size() && texto[pos] >= '0' && texto[pos] <= '9') {
        valor = valor * 10 + (texto[pos] - '0');
        ++pos;
        ++leidos;
    }
    // pos has already moved past the digits read; the caller gives up on the whole text, so it is
    // not put back.
    if (leidos < minimo) {
        return std::nullopt;
    }
    return valor;
}

// The reverse of the pattern writer of the regional settings: the longest letter group wins
// ("yyyy" before "yy"), any other character must stand as it is.
bool aplicar_patron(std::string_view patron, std::string_view texto, Fecha& f, Hora& h) {
    struct Grupo {
        std::string_view letras;
        std::size_t minimo;
        std::size_t maximo;
        int* destino;
    };
    // The first group that matches wins, so each long form stands before its short one. With
    // "d/MM/yyyy" and "5/03/2024", d reads 5 and stops at the slash, MM reads 03, yyyy reads 2024.
    // With "M" ahead of "MM", the first M would take 03 and the second would meet the slash and
    // fail.
    const Grupo grupos[] = {{"yyyy", 4, 4, &f.anio}, {"yy", 2, 2, &f.anio}, {"MM", 2, 2, &f.mes},
                            {"M", 1, 2, &f.mes},     {"dd", 2, 2, &f.dia},  {"d", 1, 2, &f.dia},
                            {"HH", 2, 2, &h.hora},   {"H", 1, 2, &h.hora},  {"mm", 2, 2, &h.minuto},
                            {"ss", 2, 2, &h.segundo}};
    std::size_t i = 0;
    std::size_t pos = 0;
    while (i < patron.size()) {
        bool hecho = false;
        for (const Grupo& g : grupos) {
            if (!empieza(patron, i, g.letras)) {
                continue;
            }
            const std::optional<int> v = digitos(texto, pos, g.minimo, g.maximo);
            if (!v) {
                return false;
            }
            *g.destino = g.letras == "yy" ? 2000 + *v : *v;
            i += g.letras.size();
            hecho = true;
            break;
        }
        if (hecho) {
            continue;
        }
        if (pos >= texto.size() || texto[pos] != patron[i]) {
            return false;
        }
        ++pos;
        ++i;
    }
    // Text left over once the pattern ends is a mismatch too.
    return pos == texto.size();
}

}  // namespace

std::optional<Fecha> leer_fecha(std::string_view texto, const FormatoRegional& regional) {
    Fecha f;
    Hora h;
    if (!aplicar_patron(regional.fecha_corta, texto, f, h)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day ymd{year{f.anio}, month{static_cast<unsigned>(f.mes)},
                             day{static_cast<unsigned>(f.dia)}};
    // The pattern bounds only the digit counts: 31/02/2024 fits "dd/MM/yyyy" and is refused here.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return f;
}

std::optional<Hora> leer_hora(std::string_view texto, const FormatoRegional& regional) {
    Fecha f;
    Hora h;
    if (!aplicar_patron(regional.hora_larga, texto, f, h) || h.hora > 23 || h.minuto > 59 ||
        h.segundo > 59) {
        return std::nullopt;
    }
    return h;
}

}  // namespace fe::pendientes
