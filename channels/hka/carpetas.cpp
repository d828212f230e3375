/*
 * Checks names that are to become folders or files, and creates the per-user folders one level at
 * a time, each looked up by resolver_ruta first so that an existing one is reused.
 */
#include "channels/hka/carpetas.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "services/rutas.h"

namespace fe::hka {
namespace {

namespace fs = std::filesystem;

// The folder as it exists, in whatever letter case, or created as written.
fs::path crear_carpeta(const fs::path& padre, const std::string& nombre) {
    fs::path carpeta = resolver_ruta((padre / nombre).string());
    std::error_code ec;
    if (fs::is_directory(carpeta, ec)) {
        return carpeta;
    }
    // Makes one level only, so padre must exist; a plain file of that name makes this fail and
    // throw.
    if (::mkdir(carpeta.c_str(), 0777) != 0) {
        throw std::runtime_error("No se pudo crear la carpeta " + carpeta.string() + ": " +
                                 std::strerror(errno));
    }
    return carpeta;
}

}  // namespace

bool nombre_de_carpeta_valido(std::string_view nombre) {
    // The length 3 keeps the zero byte in the set, which would otherwise end the text. "a..b" is
    // refused as well as "..".
    return !nombre.empty() && nombre != "." && nombre.find("..") == std::string_view::npos &&
           nombre.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool nombre_de_archivo_valido(std::string_view nombre) {
    return nombre_de_carpeta_valido(nombre) && nombre.find(':') == std::string_view::npos &&
           nombre.find_first_not_of(' ') != std::string_view::npos;
}

fs::path crear_carpeta_usuario(const fs::path& programa, const std::string& vendedor,
                               const std::string& usuario) {
    return crear_carpeta(crear_carpeta(programa, vendedor), usuario);
}

fs::path crear_carpeta_adjuntos(const fs::path& carpeta_usuario) {
    return crear_carpeta(carpeta_usuario, "adjuntos");
}

}  // namespace fe::hka
