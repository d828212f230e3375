// db/create-databases.sh itself: the option after the folder, replacing existing files, and
// stopping with isql's message on an SQL error.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/schema/consulta_isql.h"
#include "tests/support/bases_prueba.h"
#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {
namespace {

namespace fs = std::filesystem;

// The folder of the source tree, fixed at build time by FE_SOURCE_DIR, so the tests do not depend
// on the working directory.
const fs::path kDb = fs::path(FE_SOURCE_DIR) / "db";

// Quotes the script's path but appends argumentos untouched, so the caller must quote each path in
// it and can add bare options such as --empty.
Salida crear(const fs::path& script, const std::string& argumentos) {
    return ejecutar(citar_shell(script.string()) + " " + argumentos);
}

TEST(CreateDatabases, EmptyAfterTheFolderReplacesTheFixture) {
    CarpetaTemporal dir("fe-script");
    Salida con_datos = crear(kDb / "create-databases.sh", citar_shell(dir.ruta().string()));
    ASSERT_EQ(con_datos.estado, 0) << con_datos.texto;
    // The folder still holds the files of the first run; exit status 0 here means they were
    // replaced, not refused.
    Salida vacias =
        crear(kDb / "create-databases.sh", citar_shell(dir.ruta().string()) + " --empty");
    ASSERT_EQ(vacias.estado, 0) << vacias.texto;

    EXPECT_EQ(consultar(ruta_general(dir.ruta()), "SELECT '@' || COUNT(*) FROM COMPANIA;"),
              std::vector<std::string>{"0"});
    // The 3 shows that --empty drops the rows but keeps the schema: the filter on RDB$SYSTEM_FLAG
    // leaves just the procedures that are not Firebird's own.
    EXPECT_EQ(consultar(ruta_compania(dir.ruta()),
                        "SELECT '@' || COUNT(*) FROM FACTURAS;\n"
                        "SELECT '@' || COUNT(*) FROM CONFIGURACION;\n"
                        "SELECT '@' || COUNT(*) FROM RDB$PROCEDURES"
                        " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;"),
              (std::vector<std::string>{"0", "0", "3"}));
}

TEST(CreateDatabases, AnSqlErrorStopsTheScript) {
    // The whole db folder is copied because the script runs from the copy and must pick up the
    // altered norvia_datos.sql beside it, leaving the source tree untouched.
    CarpetaTemporal copia("fe-script-roto");
    fs::copy(kDb, copia.ruta(), fs::copy_options::recursive);
    fs::path datos = copia / "norvia_datos.sql";
    // The bad statement goes last, so everything before it in the file is still valid SQL.
    escribir_archivo(datos, leer_archivo(datos) + "\nSELECT NO_SUCH_COLUMN FROM RDB$DATABASE;\n");

    CarpetaTemporal destino("fe-script-destino");
    Salida salida = crear(copia / "create-databases.sh", citar_shell(destino.ruta().string()));
    EXPECT_NE(salida.estado, 0);
    EXPECT_NE(salida.texto.find("NO_SUCH_COLUMN"), std::string::npos) << salida.texto;
}

}  // namespace
}  // namespace fe::prueba
