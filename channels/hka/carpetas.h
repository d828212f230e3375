#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fe::hka {

// Whether a text (the seller code, the user name) can name a folder of its own under the
// program's folder: not empty, not ".", and without a folder separator, ".." or a zero byte, any
// of which would put the component's files somewhere else.
bool nombre_de_carpeta_valido(std::string_view nombre);

// Whether a text from the database or the component's answer (a note's name, field 10 of the
// result line) can name a file of its own inside the folder it is meant for: what
// nombre_de_carpeta_valido asks, and besides no colon (a drive) and not only blanks.
bool nombre_de_archivo_valido(std::string_view nombre);

// PROGRAM + VENDEDOR, then its folder of the user (the per-user folder), each created when
// missing and matched without regard to letter case. Both names must have passed
// nombre_de_carpeta_valido. A folder that cannot be created throws std::runtime_error.
std::filesystem::path crear_carpeta_usuario(const std::filesystem::path& programa,
                                            const std::string& vendedor,
                                            const std::string& usuario);

// The per-user folder's "adjuntos" folder, created when missing.
std::filesystem::path crear_carpeta_adjuntos(const std::filesystem::path& carpeta_usuario);

}  // namespace fe::hka
