#include "services/logs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "services/text/fechas.h"

namespace fe {

void agregar_linea_log(const std::filesystem::path& archivo, std::string_view texto,
                       const FormatoRegional& regional, const Reloj& reloj) {
    const FechaHora ahora = reloj.ahora();
    std::string linea = formatear_fecha(ahora.fecha, regional);
    linea += ',';
    linea += formatear_hora(ahora.hora, regional);
    linea += ',';
    linea += texto;
    linea += "\r\n";

    const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;  // a log that cannot be opened is skipped without a word
    }
    const char* p = linea.data();
    std::size_t resto = linea.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, resto);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        p += n;
        resto -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace fe
