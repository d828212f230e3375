/*
 * Produces hexadecimal identifiers with OpenSSL: a repeatable digest of a document's five fields
 * and a random token. Both pass their bytes through hexadecimal, and both throw std::runtime_error
 * when OpenSSL reports a failure.
 */
#include "tools/sim/cufe.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace fe::sim {
namespace {

std::string hexadecimal(const unsigned char* datos, std::size_t n) {
    static const char* cifras = "0123456789abcdef";
    std::string r;
    for (std::size_t i = 0; i < n; ++i) {
        // The high half goes first: 0xAF gives "af", two characters per byte.
        r += cifras[datos[i] >> 4];
        r += cifras[datos[i] & 0x0F];
    }
    return r;
}

}  // namespace

std::string calcular_cufe(const DatosDocumento& d) {
    // Joined without separators, so order and spelling matter: a total of "100.0" instead of
    // "100.00" gives another CUFE.
    const std::string texto = d.numero + d.fecha + d.total + d.nit_emisor + d.nit_receptor;
    unsigned char resumen[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (EVP_Digest(texto.data(), texto.size(), resumen, &largo, EVP_sha384(), nullptr) != 1) {
        throw std::runtime_error("SHA-384 failed");
    }
    return hexadecimal(resumen, largo);
}

std::string token_nuevo() {
    unsigned char azar[20];
    if (RAND_bytes(azar, sizeof azar) != 1) {
        throw std::runtime_error("no random bytes");
    }
    return hexadecimal(azar, sizeof azar);
}

}  // namespace fe::sim
