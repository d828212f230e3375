/*
 * Runs SQL through the isql-fb command and turns its printed output into strings. consultar calls
 * salida_isql, which writes a temporary script, runs it and throws on a nonzero exit status;
 * partir then cuts the text into lines, of which only the marked ones are kept.
 */
#include "tests/schema/consulta_isql.h"

#include <sstream>
#include <stdexcept>

#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {

std::vector<std::string> partir(const std::string& texto, char separador) {
    std::vector<std::string> partes;
    std::string parte;
    std::istringstream in(texto);
    while (std::getline(in, parte, separador)) {
        partes.push_back(parte);
    }
    // getline yields no empty last piece, so "a|" would give one part; this adds the second, empty
    // one. An empty text gives no parts.
    if (!texto.empty() && texto.back() == separador) {
        partes.emplace_back();
    }
    return partes;
}

std::string salida_isql(const std::filesystem::path& base, const std::string& sql) {
    CarpetaTemporal dir("fe-consulta");
    std::filesystem::path script = dir / "consulta.sql";
    escribir_archivo(script,
                     "CONNECT " + literal_sql(base.string()) + " USER 'SYSDBA';\n" + sql + "\n");
    Salida salida = ejecutar("isql-fb -q -b -ch UTF8 -i " + citar_shell(script.string()));
    if (salida.estado != 0) {
        throw std::runtime_error("isql-fb failed:\n" + salida.texto);
    }
    return salida.texto;
}

std::vector<std::string> consultar(const std::filesystem::path& base, const std::string& sql) {
    std::vector<std::string> filas;
    for (std::string& linea : partir(salida_isql(base, sql), '\n')) {
        if (!linea.empty() && linea.front() == '@') {
            // The marker itself stops the trim, so a bare "@" becomes an empty row.
            linea.erase(linea.find_last_not_of(" \r") + 1);
            filas.push_back(linea.substr(1));
        }
    }
    return filas;
}

}  // namespace fe::prueba
