/*
 * Reads and writes whole files over POSIX descriptors. The writing functions differ in how they
 * open the file (emptied, removed first, or appended to) and then share escribir_todo_y_cerrar,
 * which reports one result for the writes and the close. Failures come back as false or nullopt;
 * only leer_archivo turns one into an exception.
 */
#include "services/archivos.h"

#include "services/descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace fe {
namespace {

// Created, or emptied when it exists, for writing; -1 when it cannot be.
int crear(const std::filesystem::path& archivo) {
    return ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

// Writes every byte and closes the file, which is closed whatever happens; false when a write or
// the close failed.
bool escribir_todo_y_cerrar(Descriptor fd, std::string_view contenido) {
    const bool escrito = escribir_todo(fd.get(), contenido) == 0;
    // cerrar() stands first so that it runs after a failed write too; its result counts because a
    // close can report a write error that came late.
    return fd.cerrar() == 0 && escrito;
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
        // Grown before the buffer is full at a read: asking for 0 bytes would return 0 and pass
        // for the end of the file. A file of 10000 bytes takes a buffer of 8192, then 16384, and
        // is cut back to 10000 at the end.
        if (leidos == contenido.size()) {
            contenido.resize(std::max<std::size_t>(8192, 2 * contenido.size()));
        }
        const ssize_t n = ::read(fd.get(), contenido.data() + leidos, contenido.size() - leidos);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // A signal interrupted the read before any byte came; it is simply tried again.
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

bool ArchivoNuevo::escribir_y_cerrar(std::string_view contenido) {
    // The descriptor is handed over and closed there, so an object serves for one call.
    return fd_.abierto() && escribir_todo_y_cerrar(std::move(fd_), contenido);
}

bool escribir_archivo(const std::filesystem::path& archivo, std::string_view contenido) {
    return ArchivoNuevo(archivo).escribir_y_cerrar(contenido);
}

bool reemplazar_archivo(const std::filesystem::path& archivo, std::string_view contenido) {
    // Removing first gives the path a new file: whoever has the old one open keeps its content,
    // and a symbolic link is replaced, not followed. The result is ignored, as there may be no
    // file.
    std::remove(archivo.c_str());
    Descriptor fd(crear(archivo));
    return fd.abierto() && escribir_todo_y_cerrar(std::move(fd), contenido);
}

bool agregar_a_archivo(const std::filesystem::path& archivo, std::string_view contenido) {
    Descriptor fd(::open(archivo.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    return fd.abierto() && escribir_todo_y_cerrar(std::move(fd), contenido);
}

bool borrar_archivo(const std::filesystem::path& archivo) {
    // std::remove also deletes an empty folder.
    return std::remove(archivo.c_str()) == 0;
}

}  // namespace fe
