#include "services/rutas.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/cambio_reciente.h"
#include "services/text/sin_caso.h"

namespace fe {
namespace fs = std::filesystem;
namespace {

// More folders than this and what is known of them is dropped, so that a long test run or a
// program that wanders over many folders does not hold them all.
constexpr std::size_t kMaxCarpetas = 64;

// The entries of a folder by their lower-case name.
class Nombres {
public:
    void agregar(const std::string& nombre) {
        std::vector<std::string>& iguales = nombres_[minusculas_ascii(nombre)];
        if (std::find(iguales.begin(), iguales.end(), nombre) == iguales.end()) {
            iguales.push_back(nombre);
        }
    }
    void quitar(const std::string& nombre) {
        const auto it = nombres_.find(minusculas_ascii(nombre));
        if (it == nombres_.end()) {
            return;
        }
        std::erase(it->second, nombre);
        if (it->second.empty()) {
            nombres_.erase(it);
        }
    }
    // An entry that differs only in letter case (the smallest, when several do).
    std::optional<std::string> buscar(const std::string& nombre) const {
        const auto it = nombres_.find(minusculas_ascii(nombre));
        if (it == nombres_.end()) {
            return std::nullopt;
        }
        return *std::min_element(it->second.begin(), it->second.end());
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> nombres_;
};

// What is known of one folder: its state when it was last seen, whether its time is the one the
// program's own last change left, and its entries when they can be trusted.
struct Carpeta {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    long long modificada = 0;
    bool propia = false;
    std::optional<Nombres> nombres;

    bool vigente(const struct stat& datos) const {
        return datos.st_dev == dispositivo && datos.st_ino == nodo &&
               nanos(datos.st_mtim) == modificada;
    }
    void tomar_estado(const struct stat& datos) {
        dispositivo = datos.st_dev;
        nodo = datos.st_ino;
        modificada = nanos(datos.st_mtim);
    }
};

// The folders looked in. A folder's entries answer the lookups while its modification time stays
// the same; the program's own changes (CambioEnCarpeta) are written into them, so that writing a
// document does not make the next lookup in its folder read the whole folder again.
class Listados {
public:
    std::optional<std::string> buscar(const std::string& ruta, const struct stat& datos,
                                      const std::string& nombre) {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        if (carpetas_.size() >= kMaxCarpetas && !carpetas_.contains(ruta)) {
            carpetas_.clear();
        }
        const auto [it, nueva] = carpetas_.try_emplace(ruta);
        Carpeta& carpeta = it->second;
        const bool vigente = !nueva && carpeta.vigente(datos);
        if (vigente && carpeta.nombres) {
            return carpeta.nombres->buscar(nombre);
        }
        const long long antes_de_leer = nanos_ahora();
        std::optional<Nombres> leidos = listar(ruta);
        if (!leidos) {
            carpetas_.erase(it);
            return std::nullopt;
        }
        std::optional<std::string> hallado = leidos->buscar(nombre);
        carpeta.propia = vigente && carpeta.propia;
        carpeta.tomar_estado(datos);
        if (carpeta.propia || se_puede_guardar(nanos(datos.st_mtim), antes_de_leer)) {
            carpeta.nombres = std::move(leidos);
        } else {
            carpeta.nombres.reset();
        }
        return hallado;
    }

    // Whether the folder is still as it was last seen.
    bool vigente(const std::string& ruta, const struct stat& datos) {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        const auto it = carpetas_.find(ruta);
        return it != carpetas_.end() && it->second.vigente(datos);
    }

    // A change the program made itself, with the folder's state after it (nullptr when it could
    // not be read). Written into the entries when the folder was as last seen right before it;
    // otherwise the entries are read again at the next lookup.
    void anotar(const std::string& ruta, const std::string& nombre, bool creado, bool vigente_antes,
                const struct stat* datos_despues) {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        const auto it = carpetas_.find(ruta);
        if (it == carpetas_.end()) {
            return;
        }
        if (datos_despues == nullptr) {
            carpetas_.erase(it);
            return;
        }
        Carpeta& carpeta = it->second;
        if (vigente_antes && carpeta.nombres) {
            if (creado) {
                carpeta.nombres->agregar(nombre);
            } else {
                carpeta.nombres->quitar(nombre);
            }
        } else {
            carpeta.nombres.reset();
        }
        carpeta.tomar_estado(*datos_despues);
        carpeta.propia = true;
    }

private:
    static std::optional<Nombres> listar(const std::string& ruta) {
        DIR* d = ::opendir(ruta.c_str());
        if (d == nullptr) {
            return std::nullopt;
        }
        Nombres nombres;
        while (const struct dirent* e = ::readdir(d)) {
            const std::string nombre = e->d_name;
            if (nombre != "." && nombre != "..") {
                nombres.agregar(nombre);
            }
        }
        ::closedir(d);
        return nombres;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Carpeta> carpetas_;
};

Listados& listados() {
    static Listados l;
    return l;
}

std::string clave_carpeta(const fs::path& carpeta) {
    return carpeta.empty() ? std::string(".") : carpeta.native();
}

bool existe_enlace(const std::string& ruta) {
    struct stat datos {};
    return ::lstat(ruta.c_str(), &datos) == 0;
}

bool es_especial(std::string_view componente) {
    return componente == "." || componente == "..";
}

// The name under which the component exists in the folder: itself when it exists as written,
// otherwise an entry that differs only in letter case (the smallest, when several do). The caller
// may already know that the component does not exist as written, and the folder's state.
std::optional<std::string> nombre_existente(const fs::path& carpeta, const std::string& nombre,
                                            bool ausente_conocido,
                                            const struct stat* datos_carpeta) {
    const std::string clave = clave_carpeta(carpeta);
    if (!ausente_conocido &&
        existe_enlace(clave.back() == '/' ? clave + nombre : clave + "/" + nombre)) {
        return nombre;
    }
    struct stat datos {};
    if (datos_carpeta == nullptr) {
        if (::stat(clave.c_str(), &datos) != 0) {
            return std::nullopt;
        }
        datos_carpeta = &datos;
    }
    return listados().buscar(clave, *datos_carpeta, nombre);
}

}  // namespace

fs::path resolver_ruta(std::string_view ruta) {
    std::string texto(ruta);
    std::replace(texto.begin(), texto.end(), '\\', '/');
    if (texto.empty()) {
        return {};
    }
    // Repeated separators count as one, so that the first n components are a prefix of the text.
    texto.erase(std::unique(texto.begin(), texto.end(),
                            [](char a, char b) { return a == '/' && b == '/'; }),
                texto.end());
    std::vector<std::string> componentes;
    std::vector<std::size_t> fines;  // where each component ends in the text
    for (std::size_t inicio = 0; inicio <= texto.size();) {
        std::size_t fin = texto.find('/', inicio);
        if (fin == std::string::npos) {
            fin = texto.size();
        }
        if (fin > inicio) {
            componentes.push_back(texto.substr(inicio, fin - inicio));
            fines.push_back(fin);
        }
        inicio = fin + 1;
    }
    const bool absoluta = texto.front() == '/';
    const auto prefijo = [&](std::size_t n) {
        if (n == 0) {
            return std::string(absoluta ? "/" : ".");
        }
        return texto.substr(0, fines[n - 1]);
    };

    // The longest leading part that exists as written needs no lookup: every component in it
    // resolves to itself, and the component after it does not exist as written. Most paths exist
    // whole, or but for their last component.
    std::size_t escritos = 0;
    struct stat datos_escritos {};
    bool con_datos = false;
    if (texto.find('\0') == std::string::npos) {
        for (std::size_t n = componentes.size() + 1; n-- > 0;) {
            const std::string parte = prefijo(n);
            if (::lstat(parte.c_str(), &datos_escritos) == 0) {
                escritos = n;
                // The folder of the next component; a symbolic link is followed for its state.
                con_datos = n < componentes.size() && (S_ISDIR(datos_escritos.st_mode) ||
                                                       ::stat(parte.c_str(), &datos_escritos) == 0);
                break;
            }
        }
    }

    fs::path resultado = absoluta ? fs::path("/") : fs::path();
    bool existe = true;
    for (std::size_t i = 0; i < componentes.size(); ++i) {
        std::string& componente = componentes[i];
        if (i >= escritos && existe && !es_especial(componente)) {
            const bool primero = con_datos && i == escritos;
            if (std::optional<std::string> nombre = nombre_existente(
                    resultado, componente, primero, primero ? &datos_escritos : nullptr)) {
                componente = std::move(*nombre);
            } else {
                // Nothing below a missing component can exist: keep the rest as written.
                existe = false;
            }
        }
        resultado /= componente;
    }
    if (texto.back() == '/' && resultado != fs::path("/")) {
        resultado /= "";
    }
    return resultado;
}

CambioEnCarpeta::CambioEnCarpeta(const fs::path& archivo)
    : carpeta_(clave_carpeta(archivo.parent_path())), nombre_(archivo.filename().string()) {
    struct stat datos {};
    vigente_ = ::stat(carpeta_.c_str(), &datos) == 0 && listados().vigente(carpeta_, datos);
}

void CambioEnCarpeta::anotar(bool creado) {
    struct stat datos {};
    const bool leida = ::stat(carpeta_.c_str(), &datos) == 0;
    listados().anotar(carpeta_, nombre_, creado, vigente_, leida ? &datos : nullptr);
}

fs::path carpeta_programa() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "";
}

}  // namespace fe
