#pragma once

#include <filesystem>
#include <string>

#include "services/datos_sesion.h"
#include "services/db/conexion.h"
#include "services/servicios.h"

namespace fe::prueba {

// The fixture company 001's database under dir (made by crear_bases) as a connection's target:
// embedded engine, user SYSDBA. The connection is not opened here.
void compania_como_sysdba(db::Conexion& conexion, const std::filesystem::path& dir);

// What a sign-in to the fixture company 001 leaves for the channels, without the window: the
// company connection to the copy under dir (embedded engine, SYSDBA), the configuration loaded,
// and the company identity in the session's data.
void abrir_compania(Servicios& servicios, const std::filesystem::path& dir);
void identidad_compania(DatosSesion& sesion);

// Standard base64 (with "=" fill) back to its bytes; fails the test when the text is not base64.
std::string decodificar_base64(const std::string& texto);

}  // namespace fe::prueba
