/*
 * Spells an amount in two stages: the number is rounded to whole cents and cut into groups of
 * three digits, then the groups are written from the highest down, with their scale words.
 * escribir_grupo builds a group from the tables, whose words end in a blank so that they join by
 * plain appending. The cents stay in figures. The overload taking Configuracion fetches the texts
 * and calls the other.
 */
#include "services/numero_a_letras.h"

#include <array>
#include <cstdint>

#include "services/configuracion.h"

namespace fe {
namespace {

// Entries 0 and 1 are empty: no hundreds adds nothing, and 1 is CIEN or CIENTO, chosen in
// escribir_grupo.
constexpr std::array<const char*, 10> kCentenas = {
    "",
    "",
    "DOSCIENTOS ",
    "TRESCIENTOS ",
    "CUATROCIENTOS ",
    "QUINIENTOS ",
    "SEISCIENTOS ",
    "SETECIENTOS ",
    "OCHOCIENTOS ",
    "NOVECIENTOS ",
};
constexpr std::array<const char*, 10> kDecenas = {
    "",           "",         "",         "TREINTA ", "CUARENTA ",
    "CINCUENTA ", "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA ",
};
// Indexed by the units digit, 0 to 5; 16 to 19 are put together from DIECI and kUnidades.
constexpr std::array<const char*, 6> kDiez = {
    "DIEZ ", "ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE ",
};
constexpr std::array<const char*, 10> kUnidades = {
    "", "UN ", "DOS ", "TRES ", "CUATRO ", "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE ",
};

// The words of one group of three digits (1 to 999).
void escribir_grupo(std::string& r, int grupo) {
    const int h = grupo / 100;
    const int t = grupo / 10 % 10;
    const int u = grupo % 10;
    if (h == 1) {
        r += (t != 0 || u != 0) ? "CIENTO " : "CIEN ";
    } else {
        r += kCentenas[h];
    }
    if (t == 1) {
        r += u <= 5 ? kDiez[u] : "DIECI";
    } else if (t == 2) {
        r += u != 0 ? "VEINTI" : "VEINTE ";
    } else {
        r += kDecenas[t];
    }
    if (t >= 3 && u != 0) {
        r += "Y ";
    }
    // After a ten, units 1 to 5 are already inside the word from kDiez. So 116 gives CIENTO,
    // DIECI, SEIS; 35 gives TREINTA, Y, CINCO; 21 gives VEINTI, UN.
    if (u >= 6 || (u >= 1 && t != 1)) {
        r += kUnidades[u];
    }
}

bool termina_en(const std::string& texto, std::string_view fin) {
    return texto.size() >= fin.size() &&
           std::string_view(texto).substr(texto.size() - fin.size()) == fin;
}

}  // namespace

std::string numero_a_letras(Monto monto, const std::string& moneda, const std::string& fraccion,
                            const std::string& final_) {
    const std::int64_t d = monto.diezmilesimas();
    if (d <= 0) {
        return "";
    }
    std::int64_t entero = d / Monto::kEscala;
    const std::int64_t resto = d % Monto::kEscala;
    // Cents: hundredths of the fraction, a tie to the even neighbour.
    std::int64_t centavos = resto / 100;
    const std::int64_t sobra = resto % 100;
    // With resto 1250, centavos is 12 and sobra 50: 12 is even and stays. With 1350, 13 is odd and
    // becomes 14.
    if (sobra > 50 || (sobra == 50 && centavos % 2 == 1)) {
        ++centavos;
    }
    if (centavos == 100) {
        // 1.9999 is "DOS", not "UN ... 100": the rounded cents carry into the whole part.
        ++entero;
        centavos = 0;
    }

    // Groups of three digits: billions (10^12), thousands of millions, millions, thousands, units.
    std::array<int, 5> grupos{};
    // Five groups are enough: 64 bits of ten-thousandths leave a whole part below 10^15.
    for (int g = 0; g < 5; ++g) {
        grupos[g] = static_cast<int>(entero % 1000);
        entero /= 1000;
    }
    std::string r;
    for (int g = 4; g >= 0; --g) {
        const int grupo = grupos[g];
        if (grupo == 0) {
            // "UN MIL MILLONES": a thousands-of-millions group carries the millions word.
            if (g == 2 && grupos[3] != 0) {
                r += "MILLONES ";
            }
            continue;
        }
        escribir_grupo(r, grupo);
        if (g == 4) {
            r += grupo == 1 ? "BILLON " : "BILLONES ";
        } else if (g == 3 || g == 1) {
            r += "MIL ";
        } else if (g == 2) {
            r += grupo == 1 ? "MILLON " : "MILLONES ";
        }
    }
    // A round amount takes DE before the currency: 2000000 gives DOS MILLONES DE, while 2000001
    // ends in UN and goes without.
    if (termina_en(r, "MILLON ") || termina_en(r, "MILLONES ") || termina_en(r, "BILLON ") ||
        termina_en(r, "BILLONES ")) {
        r += "DE ";
    }
    r += moneda;
    r += ' ';
    if (centavos > 0) {
        r += std::to_string(centavos);
        r += ' ';
        r += fraccion;
    }
    r += ' ';
    r += final_;
    return r;
}

std::string numero_a_letras(Configuracion& configuracion, Monto monto) {
    if (monto <= Monto()) {
        return "";
    }
    const std::string moneda = configuracion.valor(
        "GENERAL", "GENERAL", "NOMBRE DE LA MONEDA A USAR EN LOS MONTOS EN LETRAS");
    const std::string final_ =
        configuracion.valor("GENERAL", "GENERAL", "FINAL DE LA CADENA DE MONTOS EN LETRAS");
    const std::string fraccion =
        configuracion.valor("GENERAL", "GENERAL", "FRACCION DE MONEDA EN MONTOS EN LETRAS");
    return numero_a_letras(monto, moneda, fraccion, final_);
}

}  // namespace fe
