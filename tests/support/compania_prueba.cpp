/*
 * Signs a test's services in to the fixture company and fills the session's company data in two
 * separate calls, since abrir_compania does not touch DatosSesion, and turns base64 text back into
 * bytes.
 */
#include "tests/support/compania_prueba.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>

#include "services/text/codigo.h"
#include "tests/support/bases_prueba.h"

namespace fe::prueba {

void compania_como_sysdba(db::Conexion& conexion, const std::filesystem::path& dir) {
    conexion.parametro("Database", ruta_compania(dir).string());
    conexion.parametro("User_Name", "SYSDBA");
}

void abrir_compania(Servicios& servicios, const std::filesystem::path& dir) {
    compania_como_sysdba(servicios.conexiones.compania, dir);
    servicios.conexiones.compania.conectar();
    // The values come from the company database, so the connection has to be open by now.
    servicios.configuracion.cargar();
}

void identidad_compania(DatosSesion& sesion) {
    sesion.nit_compania = "900555123";
    sesion.dv_compania = "4";
    sesion.nombre_compania = utf8_a_win1252("Comercializadora Andina del Café S.A.S.");
    sesion.direccion_compania = utf8_a_win1252("Calle 80 # 45-12, Bogotá D.C.");
    sesion.telefonos_compania = "601 555 0101 - 300 555 0101";
}

std::string decodificar_base64(const std::string& texto) {
    // Three bytes for each group of four characters, plus three to spare: "TWE=" gets room for 6,
    // decodes to 3 and ends as the 2 bytes of "Ma" once the fill is dropped.
    std::string r(texto.size() / 4 * 3 + 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                                  reinterpret_cast<const unsigned char*>(texto.data()),
                                  static_cast<int>(texto.size()));
    EXPECT_GE(n, 0) << "not base64";
    r.resize(static_cast<std::size_t>(std::max(n, 0)));
    // EVP_DecodeBlock keeps the bytes of the "=" fill as zeros.
    for (std::size_t i = texto.size(); i > 0 && texto[i - 1] == '=' && !r.empty(); --i) {
        r.pop_back();
    }
    return r;
}

}  // namespace fe::prueba
