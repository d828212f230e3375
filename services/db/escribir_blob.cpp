#include <string>

#include "services/db/conexion.h"
#include "services/db/error.h"
#include "services/db/resultset.h"

namespace fe::db {
namespace {

// Names of tables and columns go into the statement's text, so they must be plain identifiers.
void comprobar_identificador(std::string_view nombre) {
    auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    bool valido = !nombre.empty() && nombre.size() <= 31 && letra(nombre.front());
    for (char c : nombre) {
        valido = valido && (letra(c) || cifra(c) || c == '_' || c == '$');
    }
    if (!valido) {
        throw Error(TipoError::uso, "'" + std::string(nombre) + "' no es un identificador simple");
    }
}

}  // namespace

void escribir_blob(Conexion& conexion, std::string_view tabla, std::string_view columna_clave,
                   const Valor& clave, std::string_view columna_blob,
                   const std::optional<Bytes>& contenido) {
    comprobar_identificador(tabla);
    comprobar_identificador(columna_clave);
    comprobar_identificador(columna_blob);
    std::string sql = "UPDATE " + std::string(tabla) + " SET " + std::string(columna_blob) +
                      " = ? WHERE " + std::string(columna_clave) + " = ?";
    Valor nuevo = contenido ? Valor(*contenido) : Valor(Nulo{});
    if (conexion.ejecutar(sql, {nuevo, clave}) == 0) {
        // The row was loaded by its key just before; losing it must not pass as a saved blob.
        throw Error(TipoError::otro, "No se guard\xF3 el contenido: ninguna fila de " +
                                         std::string(tabla) + " tiene ese valor de " +
                                         std::string(columna_clave));
    }
}

}  // namespace fe::db
