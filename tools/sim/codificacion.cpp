/*
 * Decodes base64, packs bytes as gzip and quotes text as JSON, in three independent functions
 * without shared state. They differ in how they fail: decoding answers nullopt for bad input,
 * compression throws std::runtime_error, and quoting replaces the bytes it cannot represent.
 */
#include "tools/sim/codificacion.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace fe::sim {

std::optional<std::string> decodificar_base64(std::string_view texto) {
    if (texto.size() % 4 != 0) {
        return std::nullopt;
    }
    // Checked by hand because EVP_DecodeBlock skips blanks and line breaks round the text. "="
    // passes only in the last two positions.
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        const bool relleno = c == '=' && i + 2 >= texto.size();
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && !relleno) {
            return std::nullopt;
        }
    }
    std::string r(texto.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                                  reinterpret_cast<const unsigned char*>(texto.data()),
                                  static_cast<int>(texto.size()));
    if (n < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes: "TQ==" returns 3, and taking off the
    // two "=" leaves the single byte "M".
    std::size_t relleno = 0;
    while (relleno < texto.size() && texto[texto.size() - 1 - relleno] == '=') {
        ++relleno;
    }
    r.resize(static_cast<std::size_t>(n) - relleno);
    return r;
}

std::string comprimir_gzip(std::string_view datos) {
    z_stream z{};
    // 15 window bits plus 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives room for the worst case, so one deflate call with Z_FINISH can complete
    // the stream; the text is then cut to the bytes produced.
    std::string r(deflateBound(&z, static_cast<uLong>(datos.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
    z.avail_in = static_cast<uInt>(datos.size());
    z.next_out = reinterpret_cast<Bytef*>(r.data());
    z.avail_out = static_cast<uInt>(r.size());
    const int rc = deflate(&z, Z_FINISH);
    r.resize(z.total_out);
    deflateEnd(&z);
    // Tested after deflateEnd, so zlib's memory is released before the exception leaves.
    if (rc != Z_STREAM_END) {
        throw std::runtime_error("deflate failed");
    }
    return r;
}

// The default error handler would throw on bytes that are not UTF-8.
std::string literal_json(const std::string& texto) {
    return nlohmann::json(texto).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace fe::sim
