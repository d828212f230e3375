#include "services/busqueda_carpeta.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "services/text/sin_caso.h"

namespace fe {
namespace {

// More folders than this and all that is kept is dropped: the program looks in a few.
constexpr std::size_t kMaxCarpetas = 16;
// Names made in a folder after which its keys are dropped, to be read again at the next look:
// keys made since the read take more room, and a removed name keeps its key (which only costs a
// read when that name is asked for).
constexpr std::size_t kMaxNuevas = 4096;

// FNV-1a of the name in lower case.
std::uint64_t clave_de(std::string_view nombre) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : nombre) {
        h ^= static_cast<unsigned char>(minuscula_ascii(c));
        h *= 1099511628211ULL;
    }
    return h;
}

// File systems that notify every change to a folder: the local ones. On a network share a file
// made by another machine raises no notice here.
bool notifica_todo(int fd) {
    struct statfs datos {};
    if (::fstatfs(fd, &datos) != 0) {
        return false;
    }
    switch (datos.f_type) {
        case EXT4_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case RAMFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

struct Lectura {
    bool completa = false;
    std::optional<std::string> hallado;
};

// What a read keeps of a folder's names: the sorted keys of every entry but its subfolders, and
// the subfolders' names themselves (a handful: the program looks for folders by name again and
// again, "facturacion" in the installation folder for every invoice).
struct Nombres {
    std::vector<std::uint64_t> claves;
    std::vector<std::string> carpetas;
};

// Reads the open folder, which it closes: the smallest entry equal to `nombre` without regard to
// case, and what is kept of its names when `nombres` is given.
Lectura leer(int fd, std::string_view nombre, Nombres* nombres) {
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
        ::close(fd);
        return {};
    }
    Lectura r;
    for (;;) {
        errno = 0;
        const struct dirent* e = ::readdir(d);
        if (e == nullptr) {
            r.completa = errno == 0;
            break;
        }
        const std::string_view n = e->d_name;
        if (n == "." || n == "..") {
            continue;
        }
        if (nombres != nullptr) {
            if (e->d_type == DT_DIR) {
                nombres->carpetas.emplace_back(n);
            } else {
                nombres->claves.push_back(clave_de(n));
            }
        }
        if (iguales_sin_caso(n, nombre) && (!r.hallado || n < *r.hallado)) {
            r.hallado = std::string(n);
        }
    }
    ::closedir(d);
    if (nombres != nullptr) {
        std::sort(nombres->claves.begin(), nombres->claves.end());
    }
    return r;
}

// What is known of a folder's names since it was read: the keys of the names it held then (its
// subfolders by name) and the keys of those made in it since. A name without its key, and not a
// subfolder's, does not exist in the folder; a key may stand for a removed name, or for another
// name with the same key.
struct Indice {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    Nombres leidos;
    std::unordered_set<std::uint64_t> nuevas;

    // Whether only a read of the folder can tell if it holds the name.
    bool puede_tener(std::uint64_t clave) const {
        return nuevas.contains(clave) ||
               std::binary_search(leidos.claves.begin(), leidos.claves.end(), clave);
    }
    // The subfolder of that name, from those kept: the smallest equal without regard to case.
    std::optional<std::string> carpeta(std::string_view nombre) const {
        std::optional<std::string> r;
        for (const std::string& c : leidos.carpetas) {
            if (iguales_sin_caso(c, nombre) && (!r || c < *r)) {
                r = c;
            }
        }
        return r;
    }
    void quitar_carpeta(std::string_view nombre) { std::erase(leidos.carpetas, nombre); }
};

class Carpetas {
public:
    ~Carpetas() { olvidar(); }

    std::optional<std::string> buscar(const std::string& carpeta, std::string_view nombre) {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        bool leida = false;  // the folder's keys are kept
        if (usar_) {
            atender_avisos();
            struct stat datos {};
            const Indice* i = ::stat(carpeta.c_str(), &datos) == 0 ? indice(datos) : nullptr;
            if (i != nullptr && !i->puede_tener(clave_de(nombre))) {
                return i->carpeta(nombre);
            }
            leida = i != nullptr;
        }
        const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return std::nullopt;
        }
        const int vigilancia = usar_ && !leida ? vigilar(fd) : -1;
        if (vigilancia < 0) {
            return leer(fd, nombre, nullptr).hallado;
        }
        Lectura l = leer(fd, nombre, &indices_[vigilancia].leidos);
        if (!l.completa) {
            dejar(vigilancia);
        }
        return std::move(l.hallado);
    }

    void usar(bool si) {
        const std::lock_guard<std::mutex> cerrojo(mutex_);
        usar_ = si;
        olvidar();
    }

private:
    Indice* indice(const struct stat& datos) {
        for (auto& [vigilancia, i] : indices_) {
            if (i.dispositivo == datos.st_dev && i.nodo == datos.st_ino) {
                return &i;
            }
        }
        return nullptr;
    }

    // Watches the open folder from now on, with an empty index; the watch descriptor, or -1 when
    // it cannot be watched.
    int vigilar(int fd) {
        struct stat datos {};
        if (::fstat(fd, &datos) != 0 || !notifica_todo(fd)) {
            return -1;
        }
        if (indices_.size() >= kMaxCarpetas && indice(datos) == nullptr) {
            olvidar();
        }
        if (avisos_ < 0) {
            avisos_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (avisos_ < 0) {
                return -1;
            }
        }
        // Watched through the open descriptor, so that the folder watched is the one read.
        const std::string ruta = "/proc/self/fd/" + std::to_string(fd);
        // A subfolder that goes must not be answered from its kept name.
        const int vigilancia =
            ::inotify_add_watch(avisos_, ruta.c_str(),
                                IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
        if (vigilancia >= 0) {
            indices_[vigilancia] = Indice{datos.st_dev, datos.st_ino, {}, {}};
        }
        return vigilancia;
    }

    // Takes in the changes notified since the last lookup.
    void atender_avisos() {
        if (avisos_ < 0) {
            return;
        }
        alignas(struct inotify_event) char buf[16384];
        for (;;) {
            const ssize_t n = ::read(avisos_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;  // nothing more (EAGAIN)
            }
            for (ssize_t p = 0; p < n;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(buf + p);
                p += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
                if ((e->mask & IN_Q_OVERFLOW) != 0) {
                    olvidar();  // changes were lost
                    return;
                }
                const auto it = indices_.find(e->wd);
                if (it == indices_.end()) {
                    continue;
                }
                if ((e->mask & IN_IGNORED) != 0) {  // the folder is gone
                    indices_.erase(it);
                } else if ((e->mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
                    if ((e->mask & IN_ISDIR) != 0 && e->len > 0) {
                        it->second.quitar_carpeta(e->name);
                    }
                } else if (it->second.nuevas.size() >= kMaxNuevas) {
                    dejar(e->wd);
                } else if (e->len > 0) {
                    it->second.nuevas.insert(clave_de(e->name));
                }
            }
        }
    }

    void dejar(int vigilancia) {
        ::inotify_rm_watch(avisos_, vigilancia);
        indices_.erase(vigilancia);
    }

    void olvidar() {
        indices_.clear();
        if (avisos_ >= 0) {
            ::close(avisos_);
            avisos_ = -1;
        }
    }

    std::mutex mutex_;
    bool usar_ = true;
    int avisos_ = -1;                          // the inotify descriptor
    std::unordered_map<int, Indice> indices_;  // by watch descriptor
};

Carpetas& carpetas() {
    static Carpetas c;
    return c;
}

}  // namespace

std::optional<std::string> buscar_sin_caso(const std::string& carpeta, std::string_view nombre) {
    return carpetas().buscar(carpeta, nombre);
}

void usar_claves_de_carpetas(bool usar) {
    carpetas().usar(usar);
}

}  // namespace fe
