#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/descriptor.h"

namespace fe {

// Every byte of the file; nullopt when it cannot be opened or read (absent, a folder, no right to
// read it).
std::optional<std::string> leer_todo(const std::filesystem::path& archivo);

// Every byte of the file. Throws std::runtime_error naming the file when it cannot be opened or
// read.
std::string leer_archivo(const std::filesystem::path& archivo);

// A file created, or emptied when it exists, and then written in one go.
class ArchivoNuevo {
public:
    // abierto() tells whether the file could be created.
    explicit ArchivoNuevo(const std::filesystem::path& archivo);
    bool abierto() const { return fd_.abierto(); }
    // Writes every byte and closes the file; false when it was not open, or a write or the close
    // failed.
    bool escribir_y_cerrar(std::string_view contenido);

private:
    Descriptor fd_;  // a file still open when the object goes is closed as it is
};

// Creates or empties the file and writes the content; false when it could not be written.
bool escribir_archivo(const std::filesystem::path& archivo, std::string_view contenido);
// Removes the file when there is one and writes a new one with the content; false when it could
// not be written.
bool reemplazar_archivo(const std::filesystem::path& archivo, std::string_view contenido);
// Adds the content at the end of the file, created when there is none; false when it could not be
// written.
bool agregar_a_archivo(const std::filesystem::path& archivo, std::string_view contenido);
// Removes the file; false when there was none or it could not be removed.
bool borrar_archivo(const std::filesystem::path& archivo);

}  // namespace fe
