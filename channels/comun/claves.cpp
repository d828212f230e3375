/*
 * Cuts values out of provider answers by plain text search, each function taking the first
 * occurrence of its key text. The error message is built by trying several such cuts in order; the
 * token has its own cut, which counts back from a brace.
 */
#include "channels/comun/claves.h"

namespace fe {

std::string valor_clave(std::string_view respuesta, std::string_view clave) {
    const std::size_t p = respuesta.find(clave);
    if (p == std::string_view::npos) {
        return {};
    }
    const std::size_t inicio = p + clave.size();
    const std::size_t fin = respuesta.find('"', inicio);
    if (fin == std::string_view::npos) {
        return {};
    }
    return std::string(respuesta.substr(inicio, fin - inicio));
}

std::optional<std::string> cortar_valor(std::string_view respuesta, std::string_view clave,
                                        std::string_view delimitador) {
    const std::size_t p = respuesta.find(clave);
    if (p == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t inicio = p + clave.size();
    const std::size_t fin = respuesta.find(delimitador, inicio);
    if (fin == std::string_view::npos) {
        return std::string();
    }
    return std::string(respuesta.substr(inicio, fin - inicio));
}

std::string mensaje_no_aceptada(int estado, std::string_view respuesta) {
    // A rule matches as soon as its key text occurs: if the delimiter is then missing, the message
    // is empty and the later rules are not tried.
    if (auto v = cortar_valor(respuesta, "\"ErrorMessage\":{\"string\":[\"", "]")) {
        return *v;
    }
    if (estado == 502) {
        return "Error code 502, bad gateway error. Reintente en unos minutos.";
    }
    if (auto v = cortar_valor(respuesta, "\"message\":\"", "\"")) {
        return *v;
    }
    if (auto v = cortar_valor(respuesta, "\"errors\":{\"", "\"")) {
        return *v;
    }
    // No rule matched, so the answer itself is the message; an empty body gives an empty one.
    return std::string(respuesta);
}

std::string cortar_token(std::string_view respuesta, std::string_view clave) {
    const std::size_t p = respuesta.find(clave);
    const std::size_t q = respuesta.find('}');
    if (p == std::string_view::npos || q == std::string_view::npos) {
        return {};
    }
    // The brace may come before the key: the count is then not positive.
    const std::size_t inicio = p + clave.size();
    // At least one character must remain. The test adds on the right because the positions are
    // unsigned and q - 2 - inicio would wrap to a huge count. With the key "t":" and the answer
    // "t":"abc" }, inicio is 5 and q is 10, so 3 characters are taken: abc.
    if (q < inicio + 2 + 1) {
        return {};
    }
    return std::string(respuesta.substr(inicio, q - 2 - inicio));
}

}  // namespace fe
