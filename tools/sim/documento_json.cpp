/*
 * Reads values out of JSON text without throwing on bad input: nullopt, nullptr or empty text
 * stand for failure, so lookups can be chained, as in texto_de(buscar_miembro(...)).
 */
#include "tools/sim/documento_json.h"

namespace fe::sim {

std::optional<nlohmann::json> leer_objeto_json(const std::string& texto) {
    auto j = nlohmann::json::parse(texto, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return std::nullopt;
    }
    return j;
}

const nlohmann::json* buscar_miembro(const nlohmann::json& j, const std::string& nombre) {
    if (j.is_object()) {
        // An object's own members are tried before its children, so in {"a":{"x":1},"x":2} the
        // name "x" gives 2.
        if (const auto it = j.find(nombre); it != j.end()) {
            return &*it;
        }
    }
    if (j.is_object() || j.is_array()) {
        for (const auto& hijo : j) {
            if (const auto* hallado = buscar_miembro(hijo, nombre)) {
                return hallado;
            }
        }
    }
    return nullptr;
}

std::string texto_de(const nlohmann::json* valor) {
    if (valor == nullptr) {
        return {};
    }
    if (valor->is_string()) {
        return valor->get<std::string>();
    }
    // Booleans, nulls, objects and arrays read as empty, like a missing member.
    return valor->is_number() ? valor->dump() : std::string();
}

}  // namespace fe::sim
