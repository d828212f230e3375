#pragma once

#include <filesystem>
#include <string>

namespace fe::prueba {

// Fresh ERP databases for a test, made by db/create-databases.sh. The script runs once per
// build folder and day (into a template folder shared by the test processes); each call then
// copies the files, which takes milliseconds.
// The result holds DIR/datos/general.fdb and DIR/datos/001/norvia.fdb.
enum class Datos { fixture, vacias };
void crear_bases(const std::filesystem::path& destino, Datos datos = Datos::fixture);

inline std::filesystem::path ruta_general(const std::filesystem::path& dir) {
    return dir / "datos" / "general.fdb";
}
inline std::filesystem::path ruta_compania(const std::filesystem::path& dir,
                                           const std::string& codigo = "001") {
    return dir / "datos" / codigo / "norvia.fdb";
}

// A text as an SQL string literal, for the isql-fb scripts of the fixtures (isql cannot bind).
std::string literal_sql(const std::string& texto);

// Runs an SQL script text with isql-fb (embedded, SYSDBA) against a database file; throws with
// isql's output when it fails. For tests that set up rows the fixture lacks.
void ejecutar_isql(const std::filesystem::path& base, const std::string& sql);

}  // namespace fe::prueba
