#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fe::sim {

// Standard base64 without line breaks; nullopt for anything else.
std::optional<std::string> decodificar_base64(std::string_view texto);

// The bytes as a gzip stream.
std::string comprimir_gzip(std::string_view datos);

// A JSON string literal of the text, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string literal_json(const std::string& texto);

}  // namespace fe::sim
