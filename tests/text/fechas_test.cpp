/*
 * Checks how dates and times are written from regional patterns, and the change of slashes to
 * hyphens. The helper builds the regional settings from one date and one time pattern; the
 * formatter under test reads its own, so the other is filler.
 */
#include <gtest/gtest.h>

#include "services/text/fechas.h"

namespace fe {
namespace {

FormatoRegional formato(const char* fecha, const char* hora) {
    FormatoRegional r;
    r.fecha_corta = fecha;
    r.hora_larga = hora;
    return r;
}

TEST(Fechas, FormatosDeFecha) {
    const Fecha f{2024, 3, 7};
    // Characters that are not pattern letters pass as they stand.
    const std::pair<const char*, const char*> casos[] = {
        {"yyyy/MM/dd", "2024/03/07"},
        {"dd/MM/yyyy", "07/03/2024"},
        {"d/M/yy", "7/3/24"},
        {"yyyy-MM-dd", "2024-03-07"},
        {"dd.MM.yyyy 'x'", "07.03.2024 'x'"},
        {"yyyyMMdd", "20240307"},
    };
    for (const auto& [patron, esperado] : casos) {
        EXPECT_EQ(formatear_fecha(f, formato(patron, "HH:mm:ss")), esperado) << patron;
    }
    // A single letter drops the leading zero, not a digit: 12 and 25 stay whole.
    EXPECT_EQ(formatear_fecha(Fecha{2024, 12, 25}, formato("d/M/yyyy", "")), "25/12/2024");
    // A year below 1000 is padded to four digits.
    EXPECT_EQ(formatear_fecha(Fecha{905, 1, 1}, formato("yyyy", "")), "0905");
}

TEST(Fechas, FormatosDeHora) {
    // The fourth field, 1234, appears in none of the expected texts.
    const Hora h{9, 5, 3, 1234};
    const std::pair<const char*, const char*> casos[] = {
        {"HH:mm:ss", "09:05:03"},
        {"H:mm:ss", "9:05:03"},
        {"HH.mm", "09.05"},
        {"HH:mm:ss a", "09:05:03 a"},
    };
    for (const auto& [patron, esperado] : casos) {
        EXPECT_EQ(formatear_hora(h, formato("yyyy/MM/dd", patron)), esperado) << patron;
    }
    // Default settings give "HH:mm:ss", and the largest fraction is cut, not rounded up into the
    // next second.
    EXPECT_EQ(formatear_hora(Hora{23, 59, 59, 9999}, FormatoRegional{}), "23:59:59");
}

TEST(Fechas, BarrasAGuiones) {
    EXPECT_EQ(barras_a_guiones("2024/03/07"), "2024-03-07");
    EXPECT_EQ(barras_a_guiones("07/03/2024 10:00"), "07-03-2024 10:00");
    EXPECT_EQ(barras_a_guiones("2024.03.07"), "2024.03.07");
    EXPECT_EQ(barras_a_guiones(""), "");
}

}  // namespace
}  // namespace fe
