#include "services/logs.h"

#include <string>

#include "services/archivos.h"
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

    // A log that cannot be written is skipped without a word.
    agregar_a_archivo(archivo, linea);
}

}  // namespace fe
