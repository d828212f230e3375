/*
 * Derives a note's file name and base name from its summary text and accepts them only if both can
 * name a file.
 */
#include "channels/hka/nombre_nota.h"

#include "channels/hka/carpetas.h"

namespace fe::hka {

std::optional<NombreNota> nombre_nota(const std::string& resumen) {
    NombreNota n;
    n.nombre = resumen.find(".pdf") == std::string::npos ? resumen + ".pdf" : resumen;
    const std::size_t corte = n.nombre.find_last_of("\\:");
    const std::string archivo = corte == std::string::npos ? n.nombre : n.nombre.substr(corte + 1);
    // "acta" gives "acta.pdf" and base "acta"; "a.pdf.x" stays as it is and gives "a.p". The size
    // test keeps the subtraction from wrapping around on short names.
    n.base = archivo.substr(0, archivo.size() >= 4 ? archivo.size() - 4 : 0);
    if (!nombre_de_archivo_valido(n.nombre) || !nombre_de_archivo_valido(n.base)) {
        return std::nullopt;
    }
    return n;
}

}  // namespace fe::hka
