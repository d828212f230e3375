/*
 * Writes dates and times by walking a regional pattern from left to right, and turns slashes into
 * hyphens. Both formatters share aplicar_patron and pass a zero value for the half they do not
 * have, so an "HH" in the date pattern comes out as "00".
 */
#include "services/text/fechas.h"

#include <string>

namespace fe {
namespace {

// The width is a minimum: 7 at width 2 gives "07", but 12345 at width 4 stays whole. The sign is
// dropped.
std::string con_ceros(int valor, int ancho) {
    std::string s = std::to_string(valor < 0 ? -valor : valor);
    if (static_cast<int>(s.size()) < ancho) {
        s.insert(0, static_cast<std::size_t>(ancho) - s.size(), '0');
    }
    return s;
}

// substr shortens itself near the end of the text, so a mark longer than what is left just fails
// to match.
bool empieza(std::string_view texto, std::size_t pos, std::string_view marca) {
    return texto.substr(pos, marca.size()) == marca;
}

// Writes a pattern of the regional settings; the longest letter group wins ("yyyy" before "yy").
std::string aplicar_patron(std::string_view patron, const Fecha& f, const Hora& h) {
    std::string r;
    std::size_t i = 0;
    while (i < patron.size()) {
        if (empieza(patron, i, "yyyy")) {
            r += con_ceros(f.anio, 4);
            i += 4;
        } else if (empieza(patron, i, "yy")) {
            // 2005 leaves 5, padded to "05".
            r += con_ceros(f.anio % 100, 2);
            i += 2;
        } else if (empieza(patron, i, "MM")) {
            r += con_ceros(f.mes, 2);
            i += 2;
        } else if (empieza(patron, i, "M")) {
            r += std::to_string(f.mes);
            i += 1;
        } else if (empieza(patron, i, "dd")) {
            r += con_ceros(f.dia, 2);
            i += 2;
        } else if (empieza(patron, i, "d")) {
            r += std::to_string(f.dia);
            i += 1;
        } else if (empieza(patron, i, "HH")) {
            r += con_ceros(h.hora, 2);
            i += 2;
        } else if (empieza(patron, i, "H")) {
            r += std::to_string(h.hora);
            i += 1;
        } else if (empieza(patron, i, "mm")) {
            // Case tells minutes from months. A single "m" or "s" has no branch and is copied
            // literally.
            r += con_ceros(h.minuto, 2);
            i += 2;
        } else if (empieza(patron, i, "ss")) {
            r += con_ceros(h.segundo, 2);
            i += 2;
        } else {
            r += patron[i];
            i += 1;
        }
    }
    return r;
}

}  // namespace

std::string formatear_fecha(const Fecha& fecha, const FormatoRegional& regional) {
    return aplicar_patron(regional.fecha_corta, fecha, Hora{});
}

std::string formatear_hora(const Hora& hora, const FormatoRegional& regional) {
    return aplicar_patron(regional.hora_larga, Fecha{}, hora);
}

std::string barras_a_guiones(std::string_view texto) {
    std::string r(texto);
    for (char& c : r) {
        if (c == '/') {
            c = '-';
        }
    }
    return r;
}

}  // namespace fe
