// The HKA provider's component as tests and the demonstration use it: a shared library with the
// two functions of channels/hka/hkafact21.h. It records every call, and answers by the scenario
// of its control file (control.h) with the result files the real component writes into the
// current folder.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "channels/hka/hkafact21.h"
#include "tools/hka/simulador/control.h"
#include "tools/hka/simulador/grabacion.h"
#include "tools/sim/cufe.h"

namespace fe::hka_sim {
namespace {

// Empty pieces are kept, so positions do not shift: "a||b" gives "a", "" and "b". The result has
// at least one piece, even for an empty text.
std::vector<std::string> partir(const std::string& texto, char separador) {
    std::vector<std::string> r(1);
    for (const char c : texto) {
        if (c == separador) {
            r.emplace_back();
        } else {
            r.back() += c;
        }
    }
    return r;
}

// Positions count from 0, and one past the last field gives an empty text instead of an error: in
// "x|y|z" position 2 is "z" and position 3 is empty.
std::string campo(const std::string& texto, std::size_t i) {
    const std::vector<std::string> campos = partir(texto, '|');
    return i < campos.size() ? campos[i] : std::string();
}

// Now, as "yyyy-mm-dd hh:mm:ss", with ".mmm" when asked.
std::string ahora(bool con_fraccion) {
    // One reading of the clock feeds both the seconds and the fraction, so the two describe the
    // same instant.
    const auto t = std::chrono::system_clock::now();
    const std::time_t segundos = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&segundos, &local);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &local);
    std::string r = texto;
    if (con_fraccion) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() %
            1000;
        char fraccion[8];
        std::snprintf(fraccion, sizeof fraccion, ".%03d", static_cast<int>(ms));
        r += fraccion;
    }
    return r;
}

// Binary mode keeps the "\r\n" of the contents as given. A file left by an earlier call is
// replaced, and a relative name lands in the current folder.
void escribir(const std::string& archivo, const std::string& contenido) {
    std::ofstream(archivo, std::ios::binary) << contenido;
}

// One line of the result file: fields 0 to 10.
std::string linea(const std::string& codigo, const std::string& factura, const std::string& cufe,
                  const std::string& fecha, const std::string& mensaje,
                  const std::string& campo10) {
    // The five bars after the message leave fields 6 to 9 empty, which puts campo10 in field 10.
    return "0|" + codigo + '|' + factura + '|' + cufe + '|' + fecha + '|' + mensaje + "|||||" +
           campo10 + "\r\n";
}

// pause returns once a signal handler has run, so the loop is what keeps the call from ending.
void colgar() {
    for (;;) {
        ::pause();
    }
}

// Vector positions are one below the argument numbers: a[15] is argument 16. The control file is
// read here again, after the delay, so a change made during the wait decides the answer.
int enviar_factura(const std::vector<std::string>& a) {
    const Control control = leer_control();
    // Argument 16 is PREF NUM ".txt".
    const std::string& archivo = a[15];
    // "HK501.txt" gives "HK501". The length is tested first because size() - 4 is unsigned and
    // would wrap round for a shorter name.
    const std::string factura =
        archivo.size() > 4 ? archivo.substr(0, archivo.size() - 4) : std::string();
    const std::string escenario = control.escenario_de(factura);

    // These four scenarios leave before any result file is written. The call itself is already
    // recorded by EnviarCustom, and sin-archivo returns the same 0 as an answered call.
    if (escenario == "aborta") {
        std::abort();
    }
    if (escenario == "cuelga") {
        colgar();
    }
    if (escenario == "termina") {
        std::exit(7);
    }
    if (escenario == "sin-archivo") {
        return 0;
    }

    // The CUFE rule of the HTTPS simulator: number, date, total (CADENCABEZA), the company's
    // account at the provider, the customer's NIT (CADCLIENTE).
    const std::string cufe = control.cufe.value_or(sim::calcular_cufe(
        sim::DatosDocumento{factura, campo(a[4], 2), campo(a[4], 12), a[1], campo(a[3], 2)}));
    const bool fraccion = escenario == "201";
    // A date from the control file replaces the clock in every scenario that gets here, so under
    // 201 it carries a fraction only if the file wrote one.
    const std::string fecha = control.fecha.value_or(ahora(fraccion));
    const std::string campo10 = control.campo10.value_or("FV" + factura);

    std::string contenido;
    if (escenario == "eco") {
        // A refusal that repeats the company user and password it was given.
        contenido = linea("401", factura, "", fecha,
                          "Credenciales no validas: usuario " + a[1] + " clave " + a[2], campo10);
    } else if (escenario == "400") {
        // \xE1 is "á" as a single Latin-1 byte, so this line is not valid UTF-8 and its reader has
        // to convert it. The escape ends there because "l" is not a hexadecimal digit.
        contenido =
            linea("400", factura, "", fecha,
                  "Documento rechazado. Regla FAK24: NIT del adquirente no v\xE1lido.", campo10);
    } else if (escenario == "otra-factura") {
        // For HK501 the line speaks of HK5019, while the file name and the QR file keep HK501.
        // Nothing goes to aceptadas.txt.
        contenido = linea("200", factura + "9", cufe, fecha, "Procesado correctamente.",
                          control.campo10.value_or("FV" + factura + "9"));
    } else {
        // Any scenario name not matched above ends here too and is answered as 200.
        const std::string codigo = escenario == "201" ? "201" : "200";
        contenido = linea(codigo, factura, cufe, fecha, "Procesado correctamente.", campo10);
        if (escenario == "dos-lineas") {
            // Hashing the first CUFE gives a second one that differs but is repeatable, so the two
            // lines disagree about the same invoice. Only the first is recorded as accepted.
            contenido += linea(codigo, factura, sim::calcular_cufe({cufe, "", "", "", ""}), fecha,
                               "Procesado de nuevo.", campo10);
        }
        grabar_aceptada(factura, cufe);
    }
    escribir(archivo, contenido);
    // Written next to the result file for refusals as well as for accepted invoices.
    escribir(factura + "_QR.txt", "NumFac: " + factura + "\r\nCUFE: " + cufe + "\r\n");
    return 0;
}

// The file of position 10, or nullopt when it cannot be read.
std::optional<std::string> leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) {
        return std::nullopt;
    }
    std::ostringstream s;
    // An empty file yields an empty text and not nullopt: only a file that cannot be opened counts
    // as missing.
    s << f.rdbuf();
    return s.str();
}

int enviar_archivo(const std::vector<std::string>& a, int llamada) {
    const Control control = leer_control();
    // a[7] is argument 8, the kind of attachment. aborta and cuelga act before the file is looked
    // at, and a missing file takes precedence over the remaining scenarios, sin-archivo included.
    const std::string escenario = control.adjunto_de(a[7]);
    if (escenario == "aborta") {
        std::abort();
    }
    if (escenario == "cuelga") {
        colgar();
    }
    const std::optional<std::string> archivo = leer(a[9]);
    if (!archivo) {
        escribir("hkafact21fresult.txt", "0|404|No se encontr\xF3 el archivo " + a[9] + "\r\n");
        return 0;
    }
    // Kept before the answer is chosen, so the bytes are on record even when the reply is a
    // refusal or no file at all.
    grabar_adjunto(llamada, *archivo);
    if (escenario == "eco") {
        escribir("hkafact21fresult.txt",
                 "0|401|Credenciales no validas: usuario " + a[1] + " clave " + a[2] + "\r\n");
    } else if (escenario == "500") {
        // The result file has a fixed name, so each answer overwrites the one before it in the
        // same folder; the caller must read it between calls.
        escribir("hkafact21fresult.txt", "0|500|Error interno procesando el adjunto\r\n");
    } else if (escenario != "sin-archivo") {
        escribir("hkafact21fresult.txt", "0|200|Adjunto recibido\r\n");
    }
    return 0;
}

}  // namespace
}  // namespace fe::hka_sim

extern "C" {

// Exported with C linkage, so the symbol carries this plain name. Every pointer must be a
// zero-terminated string, since each is copied into a std::string before anything else happens.
__attribute__((visibility("default"))) int EnviarCustom(
    const char* a1, const char* a2, const char* a3, const char* a4, const char* a5, const char* a6,
    const char* a7, const char* a8, const char* a9, const char* a10, const char* a11,
    const char* a12, const char* a13, const char* a14, const char* a15, const char* a16, int n) {
    const std::vector<std::string> textos = {a1, a2,  a3,  a4,  a5,  a6,  a7,  a8,
                                             a9, a10, a11, a12, a13, a14, a15, a16};
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement and
    // the call would not count during the delay.
    const fe::hka_sim::LlamadaEnCurso en_curso;
    // Recorded before the wait and the scenario, so a call that then aborts or hangs still leaves
    // its file.
    fe::hka_sim::grabar_llamada("EnviarCustom", textos, n);
    std::this_thread::sleep_for(fe::hka_sim::leer_control().demora);
    return fe::hka_sim::enviar_factura(textos);
}

__attribute__((visibility("default"))) int EnviarArchivo(const char* a1, const char* a2,
                                                         const char* a3, const char* a4,
                                                         const char* a5, const char* a6,
                                                         const char* a7, const char* a8,
                                                         const char* a9, const char* a10, int n) {
    const std::vector<std::string> textos = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};
    const fe::hka_sim::LlamadaEnCurso en_curso;
    // The number is kept because it ties the attachment's bytes to this call's record.
    const int llamada = fe::hka_sim::grabar_llamada("EnviarArchivo", textos, n);
    std::this_thread::sleep_for(fe::hka_sim::leer_control().demora);
    return fe::hka_sim::enviar_archivo(textos, llamada);
}
}
