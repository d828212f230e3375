#pragma once

#include <optional>
#include <string>

namespace fe::hka {

// The file a note row is sent as.
struct NombreNota {
    std::string nombre;  // the file's name in the attachments folder
    std::string base;    // its file part less its last four characters
};

// NODO_RESUMEN with ".pdf" appended unless ".pdf" (lower case) occurs in it; the base name is the
// text after the name's last backslash or colon, less its last four characters. nullopt when the
// text cannot name a file inside the attachments folder (empty or blank, a folder separator, a
// colon, "..") or leaves no base name: such a note is not written nor sent.
std::optional<NombreNota> nombre_nota(const std::string& resumen);

}  // namespace fe::hka
