#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace fe::report {

// The modules of a QR code: lado x lado, row by row, true for a dark module. The quiet zone
// around it is the drawer's.
struct MatrizQr {
    int lado = 0;
    std::vector<bool> modulos;

    bool oscuro(int x, int y) const {
        return modulos[static_cast<std::size_t>(y) * static_cast<std::size_t>(lado) +
                       static_cast<std::size_t>(x)];
    }
};

// The text encoded as 8-bit data at error correction level M (libqrencode), in the smallest
// version it fits. Throws std::runtime_error when it cannot be encoded (too long for any
// version).
MatrizQr codificar_qr(std::string_view texto);

}  // namespace fe::report
