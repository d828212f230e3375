#include "run/http/enmascarar.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace fe {
namespace {

constexpr std::string_view kMascara = "****";
constexpr std::size_t kLargoMinimoEco = 6;
constexpr std::array<std::string_view, 4> kMiembrosSecretos = {"\"password\"", "\"contrasena\"",
                                                               "\"contrasenia\"", "\"token\""};

struct Tramo {
    std::size_t inicio;
    std::size_t fin;
};

char minuscula(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The text in lower case, byte for byte, so that positions in it are positions in the text and the
// searches below can use the library's fast find.
std::string en_minusculas(std::string_view texto) {
    std::string r(texto);
    for (char& c : r) {
        c = minuscula(c);
    }
    return r;
}

bool coincide_sin_caso(std::string_view minusculas, std::size_t pos, std::string_view patron) {
    return minusculas.compare(pos, patron.size(), patron) == 0;
}

std::size_t saltar_blancos(std::string_view t, std::size_t i, bool saltos_de_linea) {
    while (i < t.size() &&
           (t[i] == ' ' || t[i] == '\t' || (saltos_de_linea && (t[i] == '\r' || t[i] == '\n')))) {
        ++i;
    }
    return i;
}

// Header values: up to the end of the line, or up to a double quote that is not doubled (the end
// of the line's field in a comma text).
void tramos_de_cabecera(std::string_view t, std::string_view minusculas,
                        std::vector<Tramo>& tramos) {
    constexpr std::string_view kNombre = "authorization:";
    for (std::size_t p = minusculas.find(kNombre); p != std::string_view::npos;
         p = minusculas.find(kNombre, p + 1)) {
        std::size_t i = saltar_blancos(t, p + kNombre.size(), false);
        for (std::string_view esquema : {std::string_view("bearer "), std::string_view("basic ")}) {
            if (coincide_sin_caso(minusculas, i, esquema)) {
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

// JSON members: a string value between its quotes, or a bare value up to its delimiter.
void tramos_de_json(std::string_view t, std::string_view minusculas, std::vector<Tramo>& tramos) {
    for (std::string_view nombre : kMiembrosSecretos) {
        for (std::size_t p = minusculas.find(nombre); p != std::string_view::npos;
             p = minusculas.find(nombre, p + 1)) {
            std::size_t i = saltar_blancos(t, p + nombre.size(), true);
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
}

void reemplazar_todos(std::string& texto, const std::string& valor) {
    for (std::size_t p = texto.find(valor); p != std::string::npos;
         p = texto.find(valor, p + kMascara.size())) {
        texto.replace(p, valor.size(), kMascara);
    }
}

}  // namespace

std::string enmascarar_credenciales(std::string_view texto) {
    const std::string minusculas = en_minusculas(texto);
    std::vector<Tramo> tramos;
    tramos_de_cabecera(texto, minusculas, tramos);
    tramos_de_json(texto, minusculas, tramos);
    std::sort(tramos.begin(), tramos.end(),
              [](const Tramo& a, const Tramo& b) { return a.inicio < b.inicio; });

    std::string r;
    r.reserve(texto.size());
    std::vector<std::string> valores;
    std::size_t hecho = 0;
    for (const Tramo& tr : tramos) {
        if (tr.inicio < hecho) {
            continue;  // inside a value already masked
        }
        r.append(texto.substr(hecho, tr.inicio - hecho));
        r.append(kMascara);
        const std::string valor(texto.substr(tr.inicio, tr.fin - tr.inicio));
        if (valor.size() >= kLargoMinimoEco) {
            valores.push_back(valor);
        }
        hecho = tr.fin;
    }
    r.append(texto.substr(hecho));

    // Longest first, so that a value holding a shorter one is masked whole.
    std::sort(valores.begin(), valores.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const auto& v : valores) {
        reemplazar_todos(r, v);
    }
    return r;
}

}  // namespace fe
