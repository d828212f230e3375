/*
 * Turns argv into an Argumentos in a single pass from left to right, and holds the help text.
 * Parsing prints nothing: bad options and values are recorded in two text fields, and the caller
 * has to test them before it uses the rest. Options are taken out wherever they stand, so the
 * positionals keep their relative order, and parametro reads them by number. Combinations such as
 * --help with --pendientes are not judged here; both flags are simply set.
 */
#include "app/linea_comandos.h"

#include <string_view>

namespace fe {

std::string Argumentos::parametro(std::size_t n) const {
    // Zero is ruled out before the subtraction below, which would wrap round in an unsigned type.
    // With four positionals, 4 gives posicionales[3] and 5 gives the empty text, so an absent
    // parameter and an empty one look alike to the caller.
    if (n == 0 || n > posicionales.size()) {
        return {};
    }
    return posicionales[n - 1];
}

Argumentos leer_argumentos(int argc, const char* const* argv) {
    Argumentos a;
    bool opciones = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only the first "--" is swallowed. Once opciones is false the option branches are closed,
        // so a later "--" or "--once" is stored as a positional.
        if (opciones && arg == "--") {
            opciones = false;
        } else if (opciones && arg == "--once") {
            a.una_vez = true;
        } else if (opciones && arg == "--help") {
            a.ayuda = true;
        } else if (opciones && arg == "--version") {
            a.version = true;
        } else if (opciones && arg == "--pendientes") {
            // rfind with position 0 is a prefix test. The "=" is part of the prefix, so
            // "--formatos" does not match and falls to the unknown options.
            a.pendientes = true;
        } else if (opciones && (arg == "--formato" || arg.rfind("--formato=", 0) == 0)) {
            // True for the one-argument form: "--formato" has 9 characters and "--formato=csv" has
            // 13, so the value is what follows the "=", here "csv". A bare "--formato=" gives an
            // empty value, which is refused below.
            const bool junto = arg.size() > std::string_view("--formato").size();
            if (!junto && i + 1 >= argc) {
                a.valor_invalido = "--formato sin valor";
                continue;
            }
            // The two-argument form takes the next argument whatever it is and moves i past it: in
            // "--formato --once", "--once" becomes the refused value and una_vez stays false.
            const std::string valor = junto ? arg.substr(arg.find('=') + 1) : argv[++i];
            // The last accepted value wins, but a refused one stays recorded even when a good one
            // follows.
            if (valor == "tabla" || valor == "csv") {
                a.formato = valor;
            } else if (a.valor_invalido.empty()) {
                a.valor_invalido = "--formato " + valor;
            }
        } else if (opciones && arg.rfind("--", 0) == 0) {
            // A password that begins with "--" goes after "--".
            if (a.opcion_desconocida.empty()) {
                a.opcion_desconocida = arg;
            }
        } else {
            // Anything else is the ERP's: a password may well begin with "-".
            a.posicionales.push_back(arg);
        }
    }
    return a;
}

// The options and exit statuses are written out by hand, so a change in leer_argumentos or in the
// statuses has to be repeated here.
std::string texto_ayuda() {
    // UTF-8: this text goes to the terminal, not through the code page of the database texts.
    return "Uso: envio-fe [OPCI\u00d3N]... [SERVIDOR USUARIO CLAVE COMPA\u00d1\u00cdA SUCURSAL "
           "[EXTRA]]\n"
           "     envio-fe --pendientes [--formato csv] SERVIDOR USUARIO CLAVE "
           "COMPA\u00d1\u00cdA [SUCURSAL]\n"
           "Env\u00eda al proveedor las facturas electr\u00f3nicas pendientes de la "
           "compa\u00f1\u00eda.\n"
           "\n"
           "Sin par\u00e1metros la ventana espera a que un usuario ingrese. Con una SUCURSAL no "
           "vac\u00eda\n"
           "el programa ingresa a la COMPA\u00d1\u00cdA de inmediato y env\u00eda las facturas de "
           "hoy y\n"
           "de los DiasPendientes d\u00edas anteriores (1 si el registro no dice otra cosa); luego "
           "repite\n"
           "el env\u00edo cada 60 segundos mientras la ventana siga abierta, con la fecha de cada "
           "momento.\n"
           "  SERVIDOR   carpeta (motor embebido) o equipo:carpeta que contiene datos/general.fdb\n"
           "\n"
           "Opciones:\n"
           "  --once     termina el programa despu\u00e9s del ingreso y el env\u00edo "
           "desatendidos y\n"
           "             escribe una l\u00ednea de resumen (enviadas, rechazadas, omitidas, "
           "pendientes).\n"
           "             Estado de salida: 0 si nada de lo intentado fall\u00f3; 1 si un error "
           "termin\u00f3\n"
           "             el ingreso o el env\u00edo; 2 si una opci\u00f3n es desconocida; 3 si "
           "quedan\n"
           "             facturas pendientes con errores\n"
           "  --pendientes\n"
           "             no env\u00eda: muestra las facturas sin CUFE de los \u00faltimos "
           "d\u00edas, "
           "por qu\u00e9\n"
           "             no se han enviado, el estado de cada canal y de las autorizaciones\n"
           "             de numeraci\u00f3n (SERVIDOR USUARIO CLAVE COMPA\u00d1\u00cdA; SUCURSAL y "
           "EXTRA\n"
           "             se aceptan y no cuentan). Sin ventana ni pantalla. Estado de salida: "
           "0 si\n"
           "             nada requiere atenci\u00f3n; 4 si algo la requiere (marcado con !); 1 si "
           "no\n"
           "             se pudo ingresar; 2 si faltan par\u00e1metros\n"
           "  --formato tabla|csv\n"
           "             el informe como tabla alineada (lo usual) o CSV para una hoja de "
           "c\u00e1lculo\n"
           "  --help     muestra esta ayuda y termina\n"
           "  --version  muestra la versi\u00f3n y termina\n"
           "  --         fin de las opciones: lo que sigue es posicional\n"
           "\n"
           "Sin pantalla (ni DISPLAY ni WAYLAND_DISPLAY) el programa trabaja sin ventana visible "
           "y\n"
           "escribe sus mensajes en la salida de errores en lugar de mostrar cuadros.\n"
           "El registro es /etc/ordal/registro.ini, o el archivo que nombre ORDAL_REGISTRO.\n"
           "\n"
           "Con la CLAVE vac\u00eda (\"\") el ingreso desatendido la toma de la variable de "
           "entorno\n"
           "ENVIO_FE_CLAVE o de la primera l\u00ednea del archivo que nombra "
           "ENVIO_FE_CLAVE_ARCHIVO,\n"
           "que otros usuarios no deben poder leer: la l\u00ednea de comandos la ve todo el "
           "equipo.\n"
           "SIGTERM o SIGINT: termina la factura en curso, cierra las conexiones y sale; una "
           "segunda\n"
           "se\u00f1al sale de inmediato.\n";
}

}  // namespace fe
