#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fe {

// Every byte of the file; nullopt when it cannot be opened or read (absent, a folder, no right to
// read it).
std::optional<std::string> leer_todo(const std::filesystem::path& archivo);

// Every byte of the file. Throws std::runtime_error naming the file when it cannot be opened or
// read.
std::string leer_archivo(const std::filesystem::path& archivo);

// The files the program creates and removes in the folders that resolver_ruta looks in go through
// these, which keep the lookup's entries of the folder up to date (services/rutas.h).

// Creates the file, or empties it when it exists, open for writing; nullptr when it cannot be
// created.
std::FILE* crear_archivo(const std::filesystem::path& archivo);
// Creates or empties the file and writes the content; false when it could not be written.
bool escribir_archivo(const std::filesystem::path& archivo, std::string_view contenido);
// Removes the file; false when there was none or it could not be removed.
bool borrar_archivo(const std::filesystem::path& archivo);

}  // namespace fe
