#include "app/clave_servicio.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "services/archivos.h"

namespace fe {
namespace {

std::optional<std::string> variable(const char* nombre) {
    const char* valor = std::getenv(nombre);
    if (valor == nullptr || *valor == '\0') {
        return std::nullopt;
    }
    return std::string(valor);
}

std::string leer_clave(const std::string& archivo) {
    struct stat datos {};
    if (::stat(archivo.c_str(), &datos) != 0 || !S_ISREG(datos.st_mode)) {
        throw ErrorClave("No se pudo leer el archivo de clave " + archivo);
    }
    // The group may be how the service gets at the file (systemd's credentials use it); the rest
    // of the machine must not read it.
    if ((datos.st_mode & S_IRWXO) != 0) {
        throw ErrorClave("El archivo de clave " + archivo +
                         " puede ser le\u00eddo por otros usuarios; qu\u00edteles el permiso "
                         "(chmod o-rwx)");
    }
    const std::optional<std::string> contenido = leer_todo(archivo);
    if (!contenido) {
        throw ErrorClave("No se pudo leer el archivo de clave " + archivo);
    }
    return contenido->substr(0, contenido->find_first_of("\r\n"));
}

}  // namespace

void completar_clave(Argumentos& argumentos) {
    const std::optional<std::string> clave = variable(kVariableClave);
    const std::optional<std::string> archivo = variable(kVariableArchivoClave);
    ::unsetenv(kVariableClave);
    ::unsetenv(kVariableArchivoClave);
    if (argumentos.parametro(5).empty() || !argumentos.parametro(3).empty()) {
        return;
    }
    if (clave) {
        argumentos.posicionales[2] = *clave;
    } else if (archivo) {
        argumentos.posicionales[2] = leer_clave(*archivo);
    }
}

}  // namespace fe
