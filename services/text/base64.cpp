/*
 * Encodes bytes as base64 text without line breaks, block by block into one buffer sized
 * beforehand.
 */
#include "services/text/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace fe {

std::string base64(std::string_view bytes) {
    // EVP_EncodeBlock takes an int length: encode in whole groups of three bytes.
    constexpr std::size_t kBloque = std::size_t{3} * 1024 * 1024;
    std::string r;
    // The extra byte takes the zero that EVP_EncodeBlock writes after its text; the next block
    // overwrites it and the last resize drops it.
    r.resize(4 * ((bytes.size() + 2) / 3) + 1);
    std::size_t escrito = 0;
    for (std::size_t pos = 0; pos < bytes.size(); pos += kBloque) {
        const std::size_t n = std::min(kBloque, bytes.size() - pos);
        escrito += static_cast<std::size_t>(EVP_EncodeBlock(
            reinterpret_cast<unsigned char*>(r.data() + escrito),
            reinterpret_cast<const unsigned char*>(bytes.data() + pos), static_cast<int>(n)));
    }
    r.resize(escrito);
    return r;
}

}  // namespace fe
