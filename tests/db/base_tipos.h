#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {

// The scratch database of tipos.sql, made with isql-fb once per version of the script and kept
// in the build folder: ctest runs each test in its own process.
inline const std::filesystem::path& plantilla_tipos() {
    static const std::filesystem::path base = [] {
        namespace fs = std::filesystem;
        std::string sql = leer_archivo(fs::path(FE_SOURCE_DIR) / "tests/db/tipos.sql");
        fs::path fdb = fs::path(FE_BINARY_DIR) / "tests-db" /
                       ("tipos-" + std::to_string(std::hash<std::string>{}(sql)) + ".fdb");
        if (fs::exists(fdb)) {
            return fdb;
        }
        CarpetaTemporal dir("fe-db-tipos");
        fs::path nueva = dir / "tipos.fdb";
        sql.replace(sql.find("@BASE@"), 6, nueva.string());
        fs::path script = dir / "tipos.sql";
        escribir_archivo(script, sql);
        std::string comando = "isql-fb -q -b -ch UTF8 -i '" + script.string() + "' 2>&1";
        FILE* p = popen(comando.c_str(), "r");
        std::string salida;
        char buf[512];
        std::size_t n;
        while (p != nullptr && (n = std::fread(buf, 1, sizeof buf, p)) > 0) {
            salida.append(buf, n);
        }
        if (p == nullptr || pclose(p) != 0) {
            throw std::runtime_error("isql-fb failed on tipos.sql:\n" + salida);
        }
        // Copied and renamed into place so that a parallel test never sees half a file.
        fs::create_directories(fdb.parent_path());
        fs::path temporal = fdb.string() + "." + std::to_string(getpid());
        fs::copy_file(nueva, temporal, fs::copy_options::overwrite_existing);
        fs::rename(temporal, fdb);
        return fdb;
    }();
    return base;
}

// Each test works on its own copy of the scratch database, connected through the layer.
class BaseTipos : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(plantilla_tipos(), ruta_);
        conectar(db, ruta_);
    }

    static void conectar(db::Conexion& c, const std::filesystem::path& ruta) {
        c.parametro("Database", ruta.string());
        c.parametro("User_Name", "SYSDBA");
        c.conectar();
    }

    // The row of TIPOS with this id, open on its only row.
    db::ResultSet fila(int id) {
        db::ResultSet rs;
        rs.abrir(db, "SELECT * FROM TIPOS WHERE ID = ?", {db::entero(id)});
        EXPECT_EQ(rs.cantidad(), 1u);
        return rs;
    }

    CarpetaTemporal dir_{"fe-db"};
    std::filesystem::path ruta_ = dir_ / "tipos.fdb";
    db::Conexion db;
};

}  // namespace fe::prueba
