#pragma once

#include <string>

namespace fe::sim {

// The data a CUFE is computed from.
struct DatosDocumento {
    std::string numero;  // prefix and number
    std::string fecha;
    std::string total;
    std::string nit_emisor;
    std::string nit_receptor;
};

// 96 lowercase hexadecimal characters: SHA-384 over the fields joined in order.
std::string calcular_cufe(const DatosDocumento& datos);

// A fresh sign-in token: 40 random hexadecimal characters.
std::string token_nuevo();

}  // namespace fe::sim
