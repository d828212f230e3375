#pragma once

#include <filesystem>
#include <string>

#include "services/campos_ventana.h"
#include "services/dm.h"

namespace fe::prueba {

// What a sign-in to the fixture company 001 leaves for the channels, without the window: the data
// module's company connection to the copy under dir (embedded engine, SYSDBA), the configuration
// loaded, and the company identity in the window fields.
void abrir_compania(Tfdm& fdm, const std::filesystem::path& dir);
void identidad_compania(CamposVentana& campos);

// Standard base64 (with "=" fill) back to its bytes; fails the test when the text is not base64.
std::string decodificar_base64(const std::string& texto);

}  // namespace fe::prueba
