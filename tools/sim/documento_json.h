#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace fe::sim {

// The text as a JSON object; nullopt when it does not parse or is not an object.
std::optional<nlohmann::json> leer_objeto_json(const std::string& texto);

// The first member of that name, searching depth first through objects and arrays.
const nlohmann::json* buscar_miembro(const nlohmann::json& j, const std::string& nombre);

// A member's value as text: a string as it stands, a number as written; empty otherwise.
std::string texto_de(const nlohmann::json* valor);
inline std::string texto_de(const nlohmann::json& objeto, const std::string& nombre) {
    const auto it = objeto.find(nombre);
    return it == objeto.end() ? std::string() : texto_de(&*it);
}

}  // namespace fe::sim
