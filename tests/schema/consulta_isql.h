#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/procesos.h"

namespace fe::prueba {

// Runs SQL text with isql-fb (embedded, SYSDBA, UTF-8 output) against a database file and returns
// the output lines that begin with "@", without the marker and without trailing blanks. Queries
// mark the rows they want read by selecting one text column that starts with "@". Throws with
// isql's output when it fails.
std::vector<std::string> consultar(const std::filesystem::path& base, const std::string& sql);

// The whole output of isql-fb for SQL text run against a database file (for SET PLAN output).
std::string salida_isql(const std::filesystem::path& base, const std::string& sql);

// Splits a text at every separator.
std::vector<std::string> partir(const std::string& texto, char separador);

}  // namespace fe::prueba
