#include "http/enmascarar.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "services/text/secretos.h"
#include "services/text/sin_caso.h"

namespace fe {
namespace {

constexpr std::string_view kMascara = "****";
constexpr std::array<std::string_view, 4> kMiembrosSecretos = {"\"password\"", "\"contrasena\"",
                                                               "\"contrasenia\"", "\"token\""};

struct Tramo {
    std::size_t inicio;
    std::size_t fin;
};

std::size_t saltar_blancos(std::string_view t, std::size_t i, bool saltos_de_linea) {
    while (i < t.size() &&
           (t[i] == ' ' || t[i] == '\t' || (saltos_de_linea && (t[i] == '\r' || t[i] == '\n')))) {
        ++i;
    }
    return i;
}

// Header values: up to the end of the line, or up to a double quote that is not doubled (the end
// of the line's field in a comma text). The header name is found by its colon, the rarer byte.
void tramos_de_cabecera(std::string_view t, std::vector<Tramo>& tramos) {
    constexpr std::string_view kNombre = "authorization";
    for (std::size_t p = t.find(':', kNombre.size()); p != std::string_view::npos;
         p = t.find(':', p + 1)) {
        if (!iguales_sin_caso(t.substr(p - kNombre.size(), kNombre.size()), kNombre)) {
            continue;
        }
        std::size_t i = saltar_blancos(t, p + 1, false);
        for (std::string_view esquema : {std::string_view("bearer "), std::string_view("basic ")}) {
            if (empieza_sin_caso(t.substr(i), esquema)) {
                i = saltar_blancos(t, i + esquema.size(), false);
                break;
            }
        }
        std::size_t k = i;
        while (k < t.size() && t[k] != '\r' && t[k] != '\n') {
            if (t[k] == '"') {
                if (k + 1 < t.size() && t[k + 1] == '"') {
                    k += 2;
                    continue;
                }
                break;
            }
            ++k;
        }
        tramos.push_back({i, k});
    }
}

// JSON members: a string value between its quotes, or a bare value up to its delimiter. The names
// are found by their opening quote.
void tramos_de_json(std::string_view t, std::vector<Tramo>& tramos) {
    for (std::size_t p = t.find('"'); p != std::string_view::npos; p = t.find('"', p + 1)) {
        const auto nombre =
            std::find_if(kMiembrosSecretos.begin(), kMiembrosSecretos.end(),
                         [&](std::string_view n) { return empieza_sin_caso(t.substr(p), n); });
        if (nombre == kMiembrosSecretos.end()) {
            continue;
        }
        std::size_t i = saltar_blancos(t, p + nombre->size(), true);
        if (i >= t.size() || t[i] != ':') {
            continue;
        }
        i = saltar_blancos(t, i + 1, true);
        if (i >= t.size()) {
            continue;
        }
        if (t[i] == '"') {
            std::size_t k = i + 1;
            while (k < t.size() && t[k] != '"' && t[k] != '\r' && t[k] != '\n') {
                k += t[k] == '\\' ? 2 : 1;
            }
            tramos.push_back({i + 1, std::min(k, t.size())});
        } else if (t[i] != '{' && t[i] != '[') {
            std::size_t k = i;
            while (k < t.size() &&
                   std::string_view(",}] \t\r\n").find(t[k]) == std::string_view::npos) {
                ++k;
            }
            tramos.push_back({i, k});
        }
    }
}

// The user information of an address ("https://user:password@host/..."): between "://" and the
// last "@" of the address's authority, which ends at "/", "?", "#", a blank, a quote or a line end.
void tramos_de_direccion(std::string_view t, std::vector<Tramo>& tramos) {
    constexpr std::string_view kSeparador = "://";
    constexpr std::string_view kFinAutoridad = "/?#\"' \t\r\n<>";
    for (std::size_t p = t.find(kSeparador); p != std::string_view::npos;
         p = t.find(kSeparador, p + kSeparador.size())) {
        const std::size_t inicio = p + kSeparador.size();
        std::size_t fin = t.find_first_of(kFinAutoridad, inicio);
        if (fin == std::string_view::npos) {
            fin = t.size();
        }
        const std::size_t arroba = t.substr(inicio, fin - inicio).rfind('@');
        if (arroba != std::string_view::npos && arroba > 0) {
            tramos.push_back({inicio, inicio + arroba});
        }
    }
}

// JSON literals are not credentials, and masking their echoes would mask every "null" of a text.
bool es_literal_json(std::string_view v) {
    return v == "null" || v == "true" || v == "false";
}

}  // namespace

std::string enmascarar_credenciales(std::string_view texto) {
    std::vector<Tramo> tramos;
    tramos_de_cabecera(texto, tramos);
    tramos_de_json(texto, tramos);
    tramos_de_direccion(texto, tramos);
    std::sort(tramos.begin(), tramos.end(),
              [](const Tramo& a, const Tramo& b) { return a.inicio < b.inicio; });

    std::string r;
    r.reserve(texto.size());
    std::vector<std::string_view> valores;
    std::size_t hecho = 0;
    for (const Tramo& tr : tramos) {
        if (tr.inicio < hecho) {
            continue;  // inside a value already masked
        }
        r.append(texto.substr(hecho, tr.inicio - hecho));
        r.append(kMascara);
        const std::string_view valor = texto.substr(tr.inicio, tr.fin - tr.inicio);
        if (!es_literal_json(valor)) {
            valores.push_back(valor);
        }
        hecho = tr.fin;
    }
    r.append(texto.substr(hecho));

    // Echoes of the masked values elsewhere in the text.
    return ocultar_secretos(std::move(r), valores);
}

}  // namespace fe
