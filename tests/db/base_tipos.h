#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "tests/support/carpeta_temporal.h"

namespace fe::prueba {

// The scratch database of tipos.sql, made once per test program with isql-fb.
inline const std::filesystem::path& plantilla_tipos() {
    static CarpetaTemporal dir("fe-db-tipos");
    static const std::filesystem::path base = [] {
        std::filesystem::path fdb = dir / "tipos.fdb";
        std::string sql = leer_archivo(std::filesystem::path(FE_SOURCE_DIR) / "tests/db/tipos.sql");
        sql.replace(sql.find("@BASE@"), 6, fdb.string());
        std::filesystem::path script = dir / "tipos.sql";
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
