#include "services/archivos.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <utility>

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

// Created, or emptied when it exists, for writing; -1 when it cannot be.
int crear(const std::filesystem::path& archivo) {
    return ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

bool escribir_todo(int fd, std::string_view contenido) {
    while (!contenido.empty()) {
        const ssize_t n = ::write(fd, contenido.data(), contenido.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contenido.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes every byte and closes the file, which is closed whatever happens; false when a write or
// the close failed.
bool escribir_todo_y_cerrar(int fd, std::string_view contenido) {
    const bool escrito = escribir_todo(fd, contenido);
    const bool cerrado = ::close(fd) == 0;
    return escrito && cerrado;
}

}  // namespace

std::optional<std::string> leer_todo(const std::filesystem::path& archivo) {
    const Descriptor fd(::open(archivo.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    std::string contenido;
    std::size_t leidos = 0;
    for (;;) {
        if (leidos == contenido.size()) {
            contenido.resize(std::max<std::size_t>(8192, 2 * contenido.size()));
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

ArchivoNuevo::ArchivoNuevo(const std::filesystem::path& archivo) : fd_(crear(archivo)) {}

ArchivoNuevo::~ArchivoNuevo() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool ArchivoNuevo::escribir_y_cerrar(std::string_view contenido) {
    return fd_ >= 0 && escribir_todo_y_cerrar(std::exchange(fd_, -1), contenido);
}

bool escribir_archivo(const std::filesystem::path& archivo, std::string_view contenido) {
    return ArchivoNuevo(archivo).escribir_y_cerrar(contenido);
}

bool reemplazar_archivo(const std::filesystem::path& archivo, std::string_view contenido) {
    std::remove(archivo.c_str());
    const int fd = crear(archivo);
    return fd >= 0 && escribir_todo_y_cerrar(fd, contenido);
}

bool agregar_a_archivo(const std::filesystem::path& archivo, std::string_view contenido) {
    const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return fd >= 0 && escribir_todo_y_cerrar(fd, contenido);
}

bool borrar_archivo(const std::filesystem::path& archivo) {
    return std::remove(archivo.c_str()) == 0;
}

}  // namespace fe
