#include "services/registro.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "services/archivos.h"
#include "services/cambio_reciente.h"
#include "services/text/blancos.h"
#include "services/text/sin_caso.h"

namespace fe {
namespace {

// The file as last read, kept while its identity, size and times stay the same: the program asks
// for the installation folder several times per invoice, and one stat is cheaper than reading and
// parsing the file again.
class Copia {
public:
    std::shared_ptr<const std::string> leer(const std::filesystem::path& archivo) {
        struct stat datos {};
        if (::stat(archivo.c_str(), &datos) != 0) {
            return nullptr;
        }
        {
            const std::lock_guard<std::mutex> cerrojo(mutex_);
            if (contenido_ && archivo == archivo_ && igual(datos)) {
                return contenido_;
            }
        }
        const long long antes_de_leer = nanos_ahora();
        std::optional<std::string> leido = leer_todo(archivo);
        if (!leido) {
            return nullptr;
        }
        auto contenido = std::make_shared<const std::string>(std::move(*leido));
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        if (se_puede_guardar(std::max(nanos(datos.st_mtim), nanos(datos.st_ctim)), antes_de_leer)) {
            archivo_ = archivo;
            datos_ = datos;
            contenido_ = contenido;
        } else {
            contenido_.reset();
        }
        return contenido;
    }

private:
    bool igual(const struct stat& d) const {
        return d.st_dev == datos_.st_dev && d.st_ino == datos_.st_ino &&
               d.st_size == datos_.st_size && nanos(d.st_mtim) == nanos(datos_.st_mtim) &&
               nanos(d.st_ctim) == nanos(datos_.st_ctim);
    }

    std::mutex mutex_;
    std::filesystem::path archivo_;
    struct stat datos_ {};
    std::shared_ptr<const std::string> contenido_;
};

}  // namespace

std::filesystem::path archivo_registro() {
    const char* v = std::getenv("ORDAL_REGISTRO");
    if (v != nullptr && *v != '\0') {
        return v;
    }
    return "/etc/ordal/registro.ini";
}

std::optional<std::string> ClaveRegistro::valor(std::string_view nombre) const {
    for (const auto& [n, v] : valores) {
        if (iguales_sin_caso(n, nombre)) {
            return v;
        }
    }
    return std::nullopt;
}

std::optional<ClaveRegistro> leer_clave(std::string_view clave) {
    static Copia copia;
    const std::shared_ptr<const std::string> contenido = copia.leer(archivo_registro());
    if (!contenido) {
        return std::nullopt;
    }
    std::optional<ClaveRegistro> resultado;
    bool dentro = false;
    std::string_view resto = *contenido;
    while (!resto.empty()) {
        const std::size_t fin = resto.find('\n');
        const std::string_view t = sin_espacios(resto.substr(0, fin));
        resto.remove_prefix(fin == std::string_view::npos ? resto.size() : fin + 1);
        if (t.empty() || t.front() == ';' || t.front() == '#') {
            continue;
        }
        if (t.front() == '[' && t.back() == ']') {
            dentro = iguales_sin_caso(sin_espacios(t.substr(1, t.size() - 2)), clave);
            if (dentro && !resultado) {
                resultado.emplace();
            }
            continue;
        }
        const std::size_t igual = t.find('=');
        if (!dentro || igual == std::string_view::npos) {
            continue;
        }
        std::string_view valor = sin_espacios(t.substr(igual + 1));
        if (valor.size() >= 2 && valor.front() == '"' && valor.back() == '"') {
            valor = valor.substr(1, valor.size() - 2);
        }
        resultado->valores.emplace_back(std::string(sin_espacios(t.substr(0, igual))),
                                        std::string(valor));
    }
    return resultado;
}

bool existe_clave(std::string_view clave) {
    return leer_clave(clave).has_value();
}

std::optional<std::string> leer_valor(std::string_view clave, std::string_view nombre) {
    const std::optional<ClaveRegistro> k = leer_clave(clave);
    return k ? k->valor(nombre) : std::nullopt;
}

}  // namespace fe
