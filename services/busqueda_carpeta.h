#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fe {

// The entry of the folder whose name equals `nombre` without regard to letter case (ASCII), the
// smallest when several do; nullopt when there is none or the folder cannot be read.
//
// Reading a folder that keeps every document ever written (100 000 files) takes milliseconds, and
// each new document's name needs the answer "none"; the installation folder (thousands of files)
// is looked through for "facturacion" for every invoice. So the names a folder holds are kept as
// one 64-bit key each, its subfolders by their names, and the kernel's change notices for the
// folder (inotify) keep them up to date, whoever makes the change: writers do nothing. A key of a
// file that matches, a folder not read yet, or a file system whose notices miss changes made
// elsewhere (a network share) lead to reading the folder.
std::optional<std::string> buscar_sin_caso(const std::string& carpeta, std::string_view nombre);

// Whether buscar_sin_caso may answer from the kept keys (on unless turned off); for the tests and
// the benchmark that compare both ways.
void usar_claves_de_carpetas(bool usar);

}  // namespace fe
