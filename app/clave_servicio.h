#pragma once

#include <stdexcept>

#include "app/linea_comandos.h"

namespace fe {

// Names of the environment variables of an unattended start that keeps the password off its
// command line, which every user of the machine can read.
inline constexpr const char* kVariableClave = "ENVIO_FE_CLAVE";
inline constexpr const char* kVariableArchivoClave = "ENVIO_FE_CLAVE_ARCHIVO";

// A password that could not be taken (Spanish, UTF-8).
class ErrorClave : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// With the fifth parameter given (or the report of pending invoices asked for with the fourth)
// and the third (the password) empty, the password comes from
// ENVIO_FE_CLAVE, or else from the first line of the file that ENVIO_FE_CLAVE_ARCHIVO names,
// which other users must not be able to read. A password on the command line is used as it is,
// as the ERP passes it. Both variables are then removed from the environment, so that no helper
// process inherits them. Throws ErrorClave when the file cannot be read or is open to others.
void completar_clave(Argumentos& argumentos);

}  // namespace fe
