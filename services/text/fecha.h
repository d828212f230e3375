#pragma once

#include <compare>

namespace fe {

struct Fecha {
    int anio = 0;
    int mes = 0;
    int dia = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=> as a 0 literal.
    constexpr auto operator<=>(const Fecha&) const = default;
};

// Time of day; fracciones are ten-thousandths of a second, as the database keeps them.
struct Hora {
    int hora = 0;
    int minuto = 0;
    int segundo = 0;
    int fracciones = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=> as a 0 literal.
    constexpr auto operator<=>(const Hora&) const = default;
};

struct FechaHora {
    Fecha fecha;
    Hora hora;
};

}  // namespace fe
