#include "services/registro.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace fe {
namespace {

bool iguales_sin_caso(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && !(x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y))) {
            return false;
        }
    }
    return true;
}

std::string_view recortar(std::string_view t) {
    const auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!t.empty() && blanco(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && blanco(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

}  // namespace

std::filesystem::path archivo_registro() {
    const char* v = std::getenv("ORDAL_REGISTRO");
    if (v != nullptr && *v != '\0') {
        return v;
    }
    return "/etc/ordal/registro.ini";
}

std::optional<std::string> ClaveRegistro::valor(std::string_view nombre) const {
    for (const auto& [n, v] : valores) {
        if (iguales_sin_caso(n, nombre)) {
            return v;
        }
    }
    return std::nullopt;
}

std::optional<ClaveRegistro> leer_clave(std::string_view clave) {
    std::ifstream in(archivo_registro(), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::optional<ClaveRegistro> resultado;
    bool dentro = false;
    std::string linea;
    while (std::getline(in, linea)) {
        const std::string_view t = recortar(linea);
        if (t.empty() || t.front() == ';' || t.front() == '#') {
            continue;
        }
        if (t.front() == '[' && t.back() == ']') {
            dentro = iguales_sin_caso(recortar(t.substr(1, t.size() - 2)), clave);
            if (dentro && !resultado) {
                resultado.emplace();
            }
            continue;
        }
        const std::size_t igual = t.find('=');
        if (!dentro || igual == std::string_view::npos) {
            continue;
        }
        std::string_view valor = recortar(t.substr(igual + 1));
        if (valor.size() >= 2 && valor.front() == '"' && valor.back() == '"') {
            valor = valor.substr(1, valor.size() - 2);
        }
        resultado->valores.emplace_back(std::string(recortar(t.substr(0, igual))),
                                        std::string(valor));
    }
    return resultado;
}

bool existe_clave(std::string_view clave) {
    return leer_clave(clave).has_value();
}

std::optional<std::string> leer_valor(std::string_view clave, std::string_view nombre) {
    const std::optional<ClaveRegistro> k = leer_clave(clave);
    return k ? k->valor(nombre) : std::nullopt;
}

}  // namespace fe
