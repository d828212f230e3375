#pragma once

#include <iostream>

#include "app/linea_comandos.h"

namespace fe {

// Exit status of the report when something needs a person (a "!" in it).
inline constexpr int kSalidaMarcado = 4;

// `envio-fe --pendientes SERVER USER PASSWORD COMPANY [BRANCH [EXTRA]]`: connects to the
// company's databases, prints the report to `salida` and returns the exit status (0, 4; 1 when
// the sign-in or a read failed; 2 when parameters are missing). Needs no window nor display.
int informe_pendientes(const Argumentos& argumentos, std::ostream& salida = std::cout,
                       std::ostream& error = std::cerr);

}  // namespace fe
