#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fe {

// The command line: the ERP's positional parameters (server entry, user, password, company code,
// branch id, and a sixth without effect) and the program's own options. Options may stand
// anywhere and never shift the positional parameters; "--" ends the options, so that a password
// that reads like one can still be passed after it.
struct Argumentos {
    std::vector<std::string> posicionales;  // as given (UTF-8)
    bool una_vez = false;                   // --once
    bool ayuda = false;                     // --help
    bool version = false;                   // --version
    bool pendientes = false;                // --pendientes: the report, no window
    std::string formato = "tabla";          // --formato tabla|csv (the report's)
    // A value that an option does not take ("--formato xls"), or an option without its value;
    // empty when there is none. Refused like an unknown option.
    std::string valor_invalido;
    // The first argument before "--" that reads like an option of the program ("--" and a name)
    // and is none of them; empty when there is none. The program refuses it: taken as the
    // server entry, "--bogus" would sign in to a server of that name.
    std::string opcion_desconocida;

    // Parameter n (1-based); the empty text when absent.
    std::string parametro(std::size_t n) const;
};

Argumentos leer_argumentos(int argc, const char* const* argv);

std::string texto_ayuda();

}  // namespace fe
