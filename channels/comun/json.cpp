/*
 * Escapes text for use inside a JSON string, byte by byte in one pass; the surrounding quotes are
 * left to the caller.
 */
#include "channels/comun/json.h"

#include "services/text/escape.h"

namespace fe {

std::string escapar_json(std::string_view texto) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string r;
    r.reserve(texto.size());
    for (const char c : texto) {
        // Where char is signed, an accented byte such as 0xE9 is negative and would pass the
        // below-0x20 test; the unsigned copy keeps it out.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                r += "\\\"";
                break;
            case '\\':
                r += "\\\\";
                break;
            case '\b':
                r += "\\b";
                break;
            case '\f':
                r += "\\f";
                break;
            case '\n':
                r += "\\n";
                break;
            case '\r':
                r += "\\r";
                break;
            case '\t':
                r += "\\t";
                break;
            default:
                if (u < 0x20) {
                    r += "\\u00";
                    r += kHex[u >> 4];
                    r += kHex[u & 0x0F];
                } else {
                    r += c;
                }
        }
    }
    return r;
}

std::string escapar_html_json(std::string_view texto) {
    // JSON escaping goes last so that Htmlencode never sees the backslashes and quotes it adds.
    return escapar_json(Htmlencode(std::string(texto)));
}

}  // namespace fe
