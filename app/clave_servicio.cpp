#include "app/clave_servicio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "services/descriptor.h"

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
    // The permissions are those of the file opened, not of whatever the name pointed at a moment
    // before.
    const Descriptor fd(::open(archivo.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.abierto()) {
        throw ErrorClave("No se pudo leer el archivo de clave " + archivo);
    }
    struct stat datos {};
    if (::fstat(fd.get(), &datos) != 0 || !S_ISREG(datos.st_mode)) {
        throw ErrorClave("No se pudo leer el archivo de clave " + archivo);
    }
    // The group may be how the service gets at the file (systemd's credentials use it); the rest
    // of the machine must not read it.
    if ((datos.st_mode & S_IRWXO) != 0) {
        throw ErrorClave("El archivo de clave " + archivo +
                         " puede ser le\u00eddo por otros usuarios; qu\u00edteles el permiso "
                         "(chmod o-rwx)");
    }
    std::string contenido;
    std::array<char, 4096> bloque{};
    for (;;) {
        const ssize_t leidos = ::read(fd.get(), bloque.data(), bloque.size());
        if (leidos < 0 && errno == EINTR) {
            continue;
        }
        if (leidos < 0) {
            throw ErrorClave("No se pudo leer el archivo de clave " + archivo);
        }
        if (leidos == 0) {
            break;
        }
        contenido.append(bloque.data(), static_cast<std::size_t>(leidos));
    }
    return contenido.substr(0, contenido.find_first_of("\r\n"));
}

}  // namespace

void completar_clave(Argumentos& argumentos) {
    const std::optional<std::string> clave = variable(kVariableClave);
    const std::optional<std::string> archivo = variable(kVariableArchivoClave);
    ::unsetenv(kVariableClave);
    ::unsetenv(kVariableArchivoClave);
    // The report of pending invoices reads the password as the service does.
    const bool sin_ventana = !argumentos.parametro(5).empty() ||
                             (argumentos.pendientes && !argumentos.parametro(4).empty());
    if (!sin_ventana || !argumentos.parametro(3).empty()) {
        return;
    }
    if (clave) {
        argumentos.posicionales[2] = *clave;
    } else if (archivo) {
        argumentos.posicionales[2] = leer_clave(*archivo);
    }
}

}  // namespace fe
