/*
 * Checks where each kind of notice ends up: on the screen, in ERRORESFE.TXT in the installation
 * folder, or in ERRORESREMESA.TXT beside the program. The call to empezar_envio is the switch for
 * aviso: before it a notice is a message box, after it a beep, a status text and a log line. The
 * installation folder is reached through the test registry, so registro_ has to be in place before
 * a notice is logged. The fixed clock makes whole log lines comparable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/rutas.h"
#include "services/servicios.h"
#include "tests/services/reloj_fijo.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/servicios_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

namespace fs = std::filesystem;
using prueba::CarpetaTemporal;
using prueba::leer_archivo;
using prueba::RegistroPrueba;
using prueba::RelojFijo;
using prueba::UiGrabadora;
using Eventos = std::vector<std::string>;

class Mensajes : public ::testing::Test {
protected:
    // registro_ needs just the path of instalacion_, so the folder itself can wait for the body.
    // It must exist before a notice is logged, because logging does not create it.
    Mensajes()
        : instalacion_(dir_ / "Norvia"),
          registro_(dir_ / "registro.ini", instalacion_.string()),
          reloj_({{2024, 3, 7}, {9, 5, 3, 0}}),
          servicios_(ui_, Ajustes{}, reloj_) {
        fs::create_directories(instalacion_);
    }

    CarpetaTemporal dir_;
    fs::path instalacion_;
    RegistroPrueba registro_;
    RelojFijo reloj_;
    UiGrabadora ui_;
    prueba::ServiciosPrueba servicios_;
};

TEST_F(Mensajes, AntesDeLaPrimeraCorridaUnCuadroYNadaEnElLog) {
    servicios_.avisos.aviso("Factura SETT 1: rechazada");
    EXPECT_EQ(ui_.eventos, Eventos{"message:Factura SETT 1: rechazada"});
    EXPECT_FALSE(fs::exists(instalacion_ / "ERRORESFE.TXT"));
}

// The log has no line for empezar_envio itself, and the UI gets no event from it: three notices
// give exactly three pairs of events and three lines.
TEST_F(Mensajes, DesdeLaPrimeraCorridaPitidoEstadoYLinea) {
    servicios_.avisos.empezar_envio();
    servicios_.avisos.aviso("uno");
    servicios_.avisos.aviso("dos, con coma");
    servicios_.avisos.aviso("tres");
    EXPECT_EQ(ui_.eventos, (Eventos{"beep:", "status:uno", "beep:", "status:dos, con coma",
                                    "beep:", "status:tres"}));
    EXPECT_EQ(leer_archivo(instalacion_ / "ERRORESFE.TXT"),
              "2024/03/07,09:05:03,uno\r\n"
              "2024/03/07,09:05:03,dos, con coma\r\n"
              "2024/03/07,09:05:03,tres\r\n");
}

TEST_F(Mensajes, ElLogExistenteEnOtraCajaRecibeLaLinea) {
    // Registered in capitals; the folder and the log exist in other letter case.
    RegistroPrueba otro(dir_ / "otro.ini", (dir_ / "NORVIA").string());
    // Neither the folder nor the file matches the requested spelling, NORVIA and ERRORESFE.TXT, so
    // both must be found without regard to case. Otherwise the line would be lost or land in a
    // second file.
    prueba::escribir_archivo(instalacion_ / "erroresfe.txt", "previo\r\n");
    servicios_.avisos.empezar_envio();
    servicios_.avisos.aviso("nuevo");
    EXPECT_EQ(leer_archivo(instalacion_ / "erroresfe.txt"),
              "previo\r\n2024/03/07,09:05:03,nuevo\r\n");
    EXPECT_FALSE(fs::exists(instalacion_ / "ERRORESFE.TXT"));
}

// A log that cannot be written changes nothing for the user: the beep and the status still come,
// no further message is shown, and the folder is not created again.
TEST_F(Mensajes, SinCarpetaDeInstalacionSoloSeAvisa) {
    fs::remove_all(instalacion_);
    servicios_.avisos.empezar_envio();
    servicios_.avisos.aviso("perdido");
    EXPECT_EQ(ui_.eventos, (Eventos{"beep:", "status:perdido"}));
    EXPECT_FALSE(fs::exists(instalacion_));
}

// Unlike aviso, a warning behaves the same before and after empezar_envio.
TEST_F(Mensajes, AdvertenciaSoloEnPantalla) {
    servicios_.avisos.advertencia("ojo");
    servicios_.avisos.empezar_envio();
    servicios_.avisos.advertencia("otra");
    EXPECT_EQ(ui_.eventos, (Eventos{"beep:", "status:ojo", "beep:", "status:otra"}));
    EXPECT_EQ(ui_.estado, "otra");
    EXPECT_FALSE(fs::exists(instalacion_ / "ERRORESFE.TXT"));
}

// The only test that writes beside the test program: it reads only what it appended.
TEST_F(Mensajes, EscribeErrorJuntoAlPrograma) {
    const fs::path log = carpeta_programa() / "ERRORESREMESA.TXT";
    std::error_code ec;
    // The file may be left from earlier runs, so its size now marks where the lines of this test
    // begin; with no file that is 0.
    const auto antes = fs::exists(log) ? fs::file_size(log, ec) : 0;
    servicios_.avisos.error_envio("SETT 5: sin respuesta");
    servicios_.avisos.error_envio("SETT 6: otro");
    const std::string todo = leer_archivo(log);
    // Must stop the test on failure: substr throws when its start lies beyond the end of the text.
    ASSERT_GE(todo.size(), antes);
    EXPECT_EQ(todo.substr(antes),
              "2024/03/07,09:05:03,SETT 5: sin respuesta\r\n2024/03/07,09:05:03,SETT 6: otro\r\n");
    EXPECT_TRUE(ui_.eventos.empty());
}

}  // namespace
}  // namespace fe
