#include "channels/comun/numero_json.h"

namespace fe {
namespace {

bool digito(char c) {
    return c >= '0' && c <= '9';
}

// Advances over one or more digits; false when there is none.
bool digitos(std::string_view t, std::size_t& i) {
    const std::size_t inicio = i;
    while (i < t.size() && digito(t[i])) {
        ++i;
    }
    return i > inicio;
}

}  // namespace

bool es_numero_json(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') {
        ++i;
    }
    // The integer part: "0" alone, or digits without a leading zero.
    if (i < t.size() && t[i] == '0') {
        ++i;
    } else if (!digitos(t, i)) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digitos(t, i)) {
            return false;
        }
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        if (!digitos(t, i)) {
            return false;
        }
    }
    return i == t.size();
}

}  // namespace fe
