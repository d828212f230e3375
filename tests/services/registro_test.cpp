/*
 * Checks the registry kept in an INI-style file named by ORDAL_REGISTRO, and the two readers built
 * on it: diraplicacion, which gives the installation folder, and cargar_ajustes, which fills the
 * settings with values or defaults. Each test first points the variable at a file in its own
 * temporary folder, with RegistroPrueba or, for contents that one cannot write, RegistroManual,
 * and then reads. The variable belongs to the whole process, so these helpers must live as long as
 * the reads that depend on them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/ajustes.h"
#include "services/diraplicacion.h"
#include "services/registro.h"
#include "tests/support/carpeta_temporal.h"
#include "tests/support/registro_prueba.h"
#include "tests/support/ui_grabadora.h"

namespace fe {
namespace {

using prueba::CarpetaTemporal;
using prueba::escribir_archivo;
using prueba::RegistroPrueba;
using prueba::UiGrabadora;

const char* const kMensajeSinClave =
    "No se encontr\xF3 la Clave HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024\\Directorio";

// Points ORDAL_REGISTRO at a file written by hand, for the cases RegistroPrueba cannot write.
class RegistroManual {
public:
    // base_ is built first, since it is what keeps the earlier value of the variable; the setenv
    // in the body then replaces the path it set. setenv copies its text, so the temporary path may
    // go away.
    RegistroManual(const CarpetaTemporal& dir, const std::string& texto)
        : base_(dir / "base.ini", "") {
        escribir_archivo(dir / "manual.ini", texto);
        setenv("ORDAL_REGISTRO", (dir / "manual.ini").c_str(), 1);
    }

private:
    RegistroPrueba base_;  // restores the variable afterwards
};

TEST(Diraplicacion, DevuelveElDirectorio) {
    CarpetaTemporal dir;
    RegistroPrueba registro(dir / "registro.ini", "/srv/erp");
    UiGrabadora ui;
    EXPECT_EQ(diraplicacion(ui), "/srv/erp");
    EXPECT_TRUE(ui.eventos.empty());
}

// With an empty folder the key that diraplicacion looks for is missing, even though the file holds
// another value. The message comes once per call, not once per process.
TEST(Diraplicacion, ClaveAusenteAvisaEnCadaLlamada) {
    CarpetaTemporal dir;
    RegistroPrueba registro(dir / "registro.ini", "", {{"HostFactura1", "h"}});
    UiGrabadora ui;
    EXPECT_EQ(diraplicacion(ui), "");
    EXPECT_EQ(diraplicacion(ui), "");
    EXPECT_EQ(ui.eventos, (std::vector<std::string>{std::string("message:") + kMensajeSinClave,
                                                    std::string("message:") + kMensajeSinClave}));
}

TEST(Diraplicacion, ArchivoDeRegistroAusenteEsClaveAusente) {
    CarpetaTemporal dir;
    RegistroPrueba registro(dir / "registro.ini", "/srv/erp");
    // Replaces the path set by registro, which still restores the variable at the end of the test.
    setenv("ORDAL_REGISTRO", (dir / "no-existe.ini").c_str(), 1);
    UiGrabadora ui;
    EXPECT_EQ(diraplicacion(ui), "");
    setenv("ORDAL_REGISTRO", dir.ruta().c_str(), 1);  // a folder cannot be read either
    EXPECT_EQ(diraplicacion(ui), "");
    EXPECT_EQ(ui.mensajes, (std::vector<std::string>{kMensajeSinClave, kMensajeSinClave}));
}

// A missing key gives a message, but a key that exists without the value Directorio gives empty
// text in silence.
TEST(Diraplicacion, ValorAusenteEsVacioSinMensaje) {
    CarpetaTemporal dir;
    RegistroManual registro(dir, "[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]\nOtro=x\n");
    UiGrabadora ui;
    EXPECT_EQ(diraplicacion(ui), "");
    EXPECT_TRUE(ui.eventos.empty());
}

// Blanks before the name, around the equals sign and at the end of the line are dropped, as is the
// CR; the blank inside "Erp Norvia" stays.
TEST(Diraplicacion, ClaveYNombreSinDistinguirMayusculas) {
    CarpetaTemporal dir;
    RegistroManual registro(dir,
                            "; comment\r\n"
                            "[hkey_local_machine\\SOFTWARE\\ordal\\norviaerp2024]\r\n"
                            "  DIRECTORIO = /srv/Erp Norvia \r\n");
    UiGrabadora ui;
    EXPECT_EQ(diraplicacion(ui), "/srv/Erp Norvia");  // the value keeps its own case
    EXPECT_TRUE(ui.eventos.empty());
}

TEST(Diraplicacion, SeLeeEnCadaLlamada) {
    CarpetaTemporal dir;
    RegistroPrueba registro(dir / "registro.ini", "/srv/uno");
    UiGrabadora ui;
    EXPECT_EQ(diraplicacion(ui), "/srv/uno");
    // Rewrites the file while registro still points at it, so the second call must notice the
    // change without a new helper or a restart.
    escribir_archivo(dir / "registro.ini",
                     "[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]\nDirectorio=/srv/dos\n");
    EXPECT_EQ(diraplicacion(ui), "/srv/dos");
}

// A file old enough to be kept in memory, rewritten with the same size and put back to the same
// modification time (as a copy tool that keeps times would): the change is still seen.
TEST(Diraplicacion, CambioConElMismoTamanoYHoraSeVe) {
    CarpetaTemporal dir;
    const std::filesystem::path archivo = dir / "registro.ini";
    RegistroPrueba registro(archivo, "/srv/uno");
    // An hour back makes the file look settled, so that its contents qualify for being kept in
    // memory.
    const auto antigua = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(archivo, antigua);
    // ctime moves with the change above; let it age past the "recently changed" window.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    UiGrabadora ui;
    EXPECT_EQ(diraplicacion(ui), "/srv/uno");
    // The second read can already be answered from memory, so the rewrite below meets a kept copy
    // that is out of date.
    EXPECT_EQ(diraplicacion(ui), "/srv/uno");
    escribir_archivo(archivo,
                     "[HKEY_LOCAL_MACHINE\\Software\\Ordal\\NorviaERP2024]\nDirectorio=/srv/dos\n");
    // Restores the modification time, which along with the equal size hides the change. The system
    // still moves ctime, and a program cannot set that back through this call.
    std::filesystem::last_write_time(archivo, antigua);
    EXPECT_EQ(diraplicacion(ui), "/srv/dos");
}

TEST(Registro, ClavesYValores) {
    CarpetaTemporal dir;
    RegistroManual registro(dir,
                            "[A\\B]\n"
                            "x=1\n"
                            "# comment=2\n"
                            "[A\\B\\C]\n"
                            "x=3\n"
                            "comillas=\"  dos  \"\n"
                            "vacio=\n"
                            "[a\\b]\n"
                            "X=4\n"
                            "y=5\n");
    EXPECT_TRUE(existe_clave("A\\B"));
    EXPECT_TRUE(existe_clave("a\\b\\c"));
    // A\B being present does not make its parent a key: just the paths written as sections exist.
    EXPECT_FALSE(existe_clave("A"));
    EXPECT_FALSE(existe_clave("A\\B\\C\\D"));
    EXPECT_EQ(leer_valor("A\\B", "x"), "1");  // the first of two values wins
    EXPECT_EQ(leer_valor("A\\B", "Y"), "5");  // a repeated section adds to the key
    EXPECT_EQ(leer_valor("A\\B\\C", "x"), "3");
    // Quotes protect the blanks around a value and are not part of it.
    EXPECT_EQ(leer_valor("A\\B\\C", "comillas"), "  dos  ");
    // A value that is present but empty gives empty text, while an absent one gives nullopt;
    // callers can tell the two apart.
    EXPECT_EQ(leer_valor("A\\B\\C", "vacio"), "");
    EXPECT_EQ(leer_valor("A\\B", "comment"), std::nullopt);
    EXPECT_EQ(leer_valor("A\\B\\C", "y"), std::nullopt);
    EXPECT_EQ(leer_valor("Z", "x"), std::nullopt);
}

TEST(Ajustes, ValoresDeLaClaveYPredeterminados) {
    CarpetaTemporal dir;
    {
        // The inner scope ends this helper before the next one is created, so each restores the
        // variable in turn.
        RegistroPrueba registro(dir / "vacio.ini", "/srv/erp");
        const Ajustes a = cargar_ajustes();
        EXPECT_EQ(a.host_factura1, "");
        EXPECT_EQ(a.host_dispapeles, "");
        EXPECT_EQ(a.regional.fecha_corta, "yyyy/MM/dd");
        EXPECT_EQ(a.regional.hora_larga, "HH:mm:ss");
        EXPECT_EQ(a.regional.separador_decimal, '.');
        EXPECT_EQ(a.regional.separador_miles, ',');
        EXPECT_EQ(a.certificados_ca, "");
        EXPECT_EQ(a.libreria_hka, "");
        EXPECT_EQ(a.tiempo_hka, 300);
        EXPECT_EQ(a.tiempo_hka_parada, 10);
        EXPECT_EQ(a.url_consulta_qr,
                  "https://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey=");
    }
    // The name hostfactura1 is in lower case to show that value names ignore case here too. The
    // thousands separator is a quoted blank, because a bare one would be trimmed to nothing.
    RegistroPrueba registro(dir / "lleno.ini", "/srv/erp",
                            {{"hostfactura1", "f1.example:8443"},
                             {"HostDispapeles", "dp.example"},
                             {"FormatoFecha", "dd/MM/yyyy"},
                             {"FormatoHora", "H:mm:ss"},
                             {"SeparadorDecimal", ","},
                             {"SeparadorMiles", "\" \""},
                             {"PaginaCodigos", "WIN1252"},
                             {"CertificadosCA", "/etc/ssl/ca.pem"},
                             {"LibreriaHKA", "/opt/hka/libhka.so"},
                             {"TiempoHKA", "120"},
                             {"TiempoHKAParada", "5"},
                             {"UrlConsultaQR", "https://consulta.example/qr?clave="}});
    const Ajustes a = cargar_ajustes();
    EXPECT_EQ(a.host_factura1, "f1.example:8443");
    EXPECT_EQ(a.host_dispapeles, "dp.example");
    EXPECT_EQ(a.regional.fecha_corta, "dd/MM/yyyy");
    EXPECT_EQ(a.regional.hora_larga, "H:mm:ss");
    EXPECT_EQ(a.regional.separador_decimal, ',');
    EXPECT_EQ(a.regional.separador_miles, ' ');
    EXPECT_EQ(a.certificados_ca, "/etc/ssl/ca.pem");
    EXPECT_EQ(a.libreria_hka, "/opt/hka/libhka.so");
    EXPECT_EQ(a.tiempo_hka, 120);
    EXPECT_EQ(a.tiempo_hka_parada, 5);
    EXPECT_EQ(a.url_consulta_qr, "https://consulta.example/qr?clave=");
}

// Settings that make no sense when empty keep their defaults. A separator must be exactly one
// character, so ".." is refused and the comma stays; no notice is expected for it here.
TEST(Ajustes, FormatoOSeparadorVacioConservaElPredeterminado) {
    CarpetaTemporal dir;
    RegistroPrueba registro(dir / "r.ini", "/srv/erp",
                            {{"FormatoFecha", ""},
                             {"SeparadorDecimal", ""},
                             {"SeparadorMiles", ".."},
                             {"UrlConsultaQR", ""}});
    const Ajustes a = cargar_ajustes();
    EXPECT_EQ(a.regional.fecha_corta, "yyyy/MM/dd");
    EXPECT_EQ(a.regional.separador_decimal, '.');
    EXPECT_EQ(a.regional.separador_miles, ',');
    EXPECT_EQ(a.url_consulta_qr,
              "https://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey=");
}

// A count read from the registry: the value given (none: the key is absent), the count the
// settings hold and what they say of it ("" for nothing).
struct CasoCantidad {
    // nullopt leaves the key out of the file, while "" writes it with an empty value; the two give
    // different notices.
    std::optional<std::string> valor;
    int cantidad;
    std::string aviso;
};

// campo is a pointer to the member under test, which lets one loop serve any whole-number setting.
// clave is the name in the registry and must be the one that fills that member.
void comprobar_cantidades(const std::string& clave, int Ajustes::*campo,
                          const std::vector<CasoCantidad>& casos) {
    CarpetaTemporal dir;
    for (const CasoCantidad& c : casos) {
        SCOPED_TRACE(c.valor.value_or("(none)"));
        std::map<std::string, std::string> valores{{"HostFactura1", "x"}};
        if (c.valor) {
            valores[clave] = *c.valor;
        }
        // Lives for one turn of the loop, so each case writes r.ini afresh and restores the
        // variable before the next one starts.
        RegistroPrueba registro(dir / "r.ini", "/srv/erp", valores);
        const Ajustes a = cargar_ajustes();
        EXPECT_EQ(a.*campo, c.cantidad);
        // Compares the whole list, so a second notice, or one about another setting, fails the
        // case too.
        EXPECT_EQ(a.avisos,
                  c.aviso.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.aviso});
    }
}

// The unattended range: a value that is no number of days keeps the default, one past the
// longest is cut, and either is said.
TEST(Ajustes, DiasPendientesRefusedOrCutSayWhy) {
    // Twenty nines do not fit in 64 bits, yet they count as too large and not as unreadable, so
    // they are cut to 31. A minus sign makes the text no number at all, so -1 gives the default 1
    // and not the lower limit 0. An absent key is silent, an empty one is not.
    comprobar_cantidades(
        "DiasPendientes", &Ajustes::dias_pendientes,
        {
            {std::nullopt, 1, ""},
            {"0", 0, ""},
            {"7", 7, ""},
            {"31", 31, ""},
            {"32", 31, "DiasPendientes=32 es demasiado; se usa 31"},
            {"99999999999999999999", 31,
             "DiasPendientes=99999999999999999999 es demasiado; se usa 31"},
            {"-1", 1, "DiasPendientes=-1 no es un n\u00famero de d\u00edas; se usa 1"},
            {"dos", 1, "DiasPendientes=dos no es un n\u00famero de d\u00edas; se usa 1"},
            {"", 1, "DiasPendientes= no es un n\u00famero de d\u00edas; se usa 1"},
            {"3 ", 3, ""},  // the registry drops the blanks around a value
        });
}

TEST(Ajustes, EnviosSimultaneosOutsideOneToSixteenIsBroughtInsideAndSaid) {
    // The default 4 and the limits 1 and 16 are separate outcomes: 0 is a number below the range
    // and becomes 1, while -2 is refused as a number and gives 4. The notice tells which of the
    // two happened.
    comprobar_cantidades(
        "EnviosSimultaneos", &Ajustes::envios_simultaneos,
        {
            {std::nullopt, 4, ""},
            {"1", 1, ""},
            {"16", 16, ""},
            {"0", 1, "EnviosSimultaneos=0 es muy poco; se usa 1"},
            {"17", 16, "EnviosSimultaneos=17 es demasiado; se usa 16"},
            {"-2", 4, "EnviosSimultaneos=-2 no es un n\u00famero de env\u00edos; se usa 4"},
            {"ocho", 4, "EnviosSimultaneos=ocho no es un n\u00famero de env\u00edos; se usa 4"},
        });
}

}  // namespace
}  // namespace fe
