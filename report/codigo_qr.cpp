#include "report/codigo_qr.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace fe::report {

MatrizQr codificar_qr(std::string_view texto) {
    const std::string datos(texto);
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeData(static_cast<int>(datos.size()),
                          reinterpret_cast<const unsigned char*>(datos.data()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!qr) {
        throw std::runtime_error(std::string("no se pudo generar el c\xF3"
                                             "digo QR: ") +
                                 std::strerror(errno));
    }
    MatrizQr m;
    m.lado = qr->width;
    const std::size_t n = static_cast<std::size_t>(qr->width) * static_cast<std::size_t>(qr->width);
    m.modulos.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The lowest bit of each byte is the module's colour; the others say what it is part of.
        m.modulos[i] = (qr->data[i] & 1U) != 0;
    }
    return m;
}

}  // namespace fe::report
