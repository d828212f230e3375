#include "channels/plemsi/cabeceras.h"

namespace fe::plemsi {

std::string linea_bearer(const std::string& token_api) {
    return "Authorization: Bearer " + token_api;
}

CabecerasProveedor cabeceras() {
    CabecerasProveedor c;
    c.HttpRest1 = [](const CamposVentana& campos, std::size_t, std::vector<std::string>& lineas) {
        lineas.push_back(linea_bearer(campos.token_api));
    };
    return c;
}

}  // namespace fe::plemsi
