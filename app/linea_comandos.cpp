#include "app/linea_comandos.h"

namespace fe {

std::string Argumentos::parametro(std::size_t n) const {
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
        if (opciones && arg == "--") {
            opciones = false;
        } else if (opciones && arg == "--once") {
            a.una_vez = true;
        } else if (opciones && arg == "--help") {
            a.ayuda = true;
        } else if (opciones && arg == "--version") {
            a.version = true;
        } else {
            // Anything else is the ERP's: a password may well begin with "-".
            a.posicionales.push_back(arg);
        }
    }
    return a;
}

std::string texto_ayuda() {
    return "Usage: envio-fe [OPTION]... [SERVER USER PASSWORD COMPANY BRANCH [EXTRA]]\n"
           "Sends the company's pending electronic invoices to its provider.\n"
           "\n"
           "Without parameters the window waits for a user to sign in. With a non-empty BRANCH\n"
           "the program signs in to COMPANY at once and sends the invoices of today; it then\n"
           "repeats the send every 60 seconds while the window stays open.\n"
           "  SERVER    folder (embedded engine) or host:folder holding datos/general.fdb\n"
           "\n"
           "Options:\n"
           "  --once     end the program after the unattended sign-in and send; the exit status\n"
           "             is 1 when an error ended either of them\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "  --         end of options: what follows is positional\n"
           "\n"
           "Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) the program runs\n"
           "offscreen and writes its messages to standard error instead of showing boxes.\n"
           "The registry file is /etc/ordal/registro.ini, or the file ORDAL_REGISTRO names.\n";
}

}  // namespace fe
