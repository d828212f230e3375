/*
 * Checks that agregar_linea_log appends one line of date, time and text, ended by CR LF, in the
 * regional format and at the time of the clock it is given, and that it gives up quietly when the
 * file cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "services/logs.h"
#include "tests/services/reloj_fijo.h"
#include "tests/support/carpeta_temporal.h"

namespace fe {
namespace {

using prueba::CarpetaTemporal;
using prueba::leer_archivo;
using prueba::RelojFijo;

TEST(Logs, LineasAgregadasConFechaYHora) {
    CarpetaTemporal dir;
    const RelojFijo reloj({{2024, 3, 7}, {9, 5, 3, 1234}});
    const FormatoRegional regional;
    // The comma in the text is neither quoted nor escaped, so just the first two commas of a line
    // separate fields.
    agregar_linea_log(dir / "LOG.TXT", "primera, con coma", regional, reloj);
    agregar_linea_log(dir / "LOG.TXT", "segunda", regional, reloj);
    EXPECT_EQ(leer_archivo(dir / "LOG.TXT"),
              "2024/03/07,09:05:03,primera, con coma\r\n2024/03/07,09:05:03,segunda\r\n");
}

TEST(Logs, AgregaAUnArchivoExistenteConOtroFormato) {
    CarpetaTemporal dir;
    prueba::escribir_archivo(dir / "LOG.TXT", "previo\r\n");
    FormatoRegional regional;
    regional.fecha_corta = "dd/MM/yyyy";
    regional.hora_larga = "H:mm:ss";
    // The single byte \xE9 goes to the file unconverted, and H, unlike HH, writes hour 7 without a
    // leading zero.
    agregar_linea_log(dir / "LOG.TXT", "Caf\xE9", regional,
                      RelojFijo({{2025, 12, 31}, {7, 0, 9, 0}}));
    EXPECT_EQ(leer_archivo(dir / "LOG.TXT"), "previo\r\n31/12/2025,7:00:09,Caf\xE9\r\n");
}

TEST(Logs, CarpetaAusenteSeOmiteEnSilencio) {
    CarpetaTemporal dir;
    const RelojFijo reloj({{2024, 1, 1}, {0, 0, 0, 0}});
    EXPECT_NO_THROW(agregar_linea_log(dir / "no" / "LOG.TXT", "x", FormatoRegional{}, reloj));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    // Opening a folder for appending fails as well, and is passed over in the same way.
    EXPECT_NO_THROW(agregar_linea_log(dir.ruta(), "x", FormatoRegional{}, reloj));  // a folder
}

}  // namespace
}  // namespace fe
