#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/campos_ventana.h"

namespace fe {

// Writes a provider's header lines for one request (redirections included). It reads the window
// fields it needs (operacion, token, token_api) and the number of bytes of the body as sent
// (UTF-8); the list holds the client's own prepared lines, request line first, when it is called.
using ArmarCabeceras = std::function<void(const CamposVentana& campos, std::size_t longitud,
                                          std::vector<std::string>& lineas)>;

// The header sets of one provider, one per client.
struct CabecerasProveedor {
    // Every request except a sign-in. Empty: the client's lines go as they are.
    ArmarCabeceras HttpRest1;
    // The sign-in client. Empty: its list stays empty.
    ArmarCabeceras HttpRest2;
};

// The header sets by the value of the window field `proveedor`. The channels give theirs; the
// transport knows no provider.
using TablaCabeceras = std::unordered_map<std::string, CabecerasProveedor>;

}  // namespace fe
