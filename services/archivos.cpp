#include "services/archivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "services/rutas.h"

namespace fe {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::string> leer_todo(const std::filesystem::path& archivo) {
    const Descriptor fd(::open(archivo.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat datos {};
    if (fd.get() < 0 || ::fstat(fd.get(), &datos) != 0) {
        return std::nullopt;
    }
    // The size only sizes the buffer: a file that grows meanwhile is still read to its end.
    std::string contenido(static_cast<std::size_t>(datos.st_size) + 1, '\0');
    std::size_t leidos = 0;
    for (;;) {
        if (leidos == contenido.size()) {
            contenido.resize(contenido.size() * 2);
        }
        const ssize_t n = ::read(fd.get(), contenido.data() + leidos, contenido.size() - leidos);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        leidos += static_cast<std::size_t>(n);
    }
    contenido.resize(leidos);
    return contenido;
}

std::string leer_archivo(const std::filesystem::path& archivo) {
    std::optional<std::string> contenido = leer_todo(archivo);
    if (!contenido) {
        throw std::runtime_error("No se pudo leer el archivo " + archivo.string());
    }
    return std::move(*contenido);
}

std::FILE* crear_archivo(const std::filesystem::path& archivo) {
    CambioEnCarpeta cambio(archivo);
    std::FILE* f = std::fopen(archivo.c_str(), "wb");
    if (f != nullptr) {
        cambio.creado();
    }
    return f;
}

bool escribir_archivo(const std::filesystem::path& archivo, std::string_view contenido) {
    std::FILE* f = crear_archivo(archivo);
    if (f == nullptr) {
        return false;
    }
    const bool escrito = std::fwrite(contenido.data(), 1, contenido.size(), f) == contenido.size();
    return std::fclose(f) == 0 && escrito;
}

bool borrar_archivo(const std::filesystem::path& archivo) {
    CambioEnCarpeta cambio(archivo);
    if (std::remove(archivo.c_str()) != 0) {
        return false;
    }
    cambio.borrado();
    return true;
}

}  // namespace fe
