/*
 * Carries requests and answers between the program and its helper as text. codificar_peticion
 * writes a fixed mark and then length-prefixed fields; decodificar_peticion reads them back
 * through Lector in the same order, so a change to one must be matched in the other. The answer is
 * a single line, either HECHA with three numbers or ERROR with a message, and leer_respuesta tells
 * them apart by that first word. Malformed text gives nullopt, not an exception.
 */
#include "channels/hka/protocolo.h"

#include <charconv>

namespace fe::hka {
namespace {

constexpr std::string_view kMarca = "HKA1\n";
constexpr std::string_view kHecha = "HECHA ";
constexpr std::string_view kError = "ERROR ";

// Each field is its length in decimal, ":", and its bytes, so that any byte can travel.
void agregar_campo(std::string& destino, std::string_view campo) {
    destino += std::to_string(campo.size());
    destino += ':';
    destino += campo;
}

// True only when the whole text is one number that fits the type: "12x", " 12", an empty text and
// an overflow all give false.
template <typename Entero>
bool leer_entero(std::string_view texto, Entero& valor) {
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return error == std::errc() && fin == texto.data() + texto.size();
}

class Lector {
public:
    explicit Lector(std::string_view texto) : resto_(texto) {}

    std::optional<std::string> campo() {
        const std::size_t dos_puntos = resto_.find(':');
        // Between 1 and 12 characters must precede the colon; a longer run is refused before it is
        // parsed.
        if (dos_puntos == std::string_view::npos || dos_puntos == 0 || dos_puntos > 12) {
            return std::nullopt;
        }
        std::size_t largo = 0;
        // A length greater than the bytes left means the request was cut. For "3:abc" the colon is
        // at 1 and 5 - 1 - 1 = 3 bytes remain, so a length of 3 just fits.
        if (!leer_entero(resto_.substr(0, dos_puntos), largo) ||
            largo > resto_.size() - dos_puntos - 1) {
            return std::nullopt;
        }
        std::string r(resto_.substr(dos_puntos + 1, largo));
        resto_.remove_prefix(dos_puntos + 1 + largo);
        return r;
    }

    template <typename Entero>
    std::optional<Entero> entero() {
        const std::optional<std::string> texto = campo();
        Entero valor{};
        if (!texto || !leer_entero(*texto, valor)) {
            return std::nullopt;
        }
        return valor;
    }

    bool vacio() const { return resto_.empty(); }

private:
    std::string_view resto_;
};

// An unknown name counts as taking no texts, so decodificar_peticion refuses it with any count
// above 0.
std::size_t textos_de(std::string_view funcion) {
    if (funcion == kEnviarCustom) {
        return kTextosEnviarCustom;
    }
    if (funcion == kEnviarArchivo) {
        return kTextosEnviarArchivo;
    }
    return 0;
}

}  // namespace

std::string codificar_peticion(const Peticion& p) {
    std::string r(kMarca);
    agregar_campo(r, p.libreria);
    agregar_campo(r, p.carpeta);
    agregar_campo(r, p.funcion);
    agregar_campo(r, std::to_string(p.textos.size()));
    for (const std::string& t : p.textos) {
        agregar_campo(r, t);
    }
    agregar_campo(r, std::to_string(p.entero));
    return r;
}

std::optional<Peticion> decodificar_peticion(std::string_view texto) {
    if (!texto.starts_with(kMarca)) {
        return std::nullopt;
    }
    Lector lector(texto.substr(kMarca.size()));
    Peticion p;
    std::optional<std::string> libreria = lector.campo();
    std::optional<std::string> carpeta = lector.campo();
    std::optional<std::string> funcion = lector.campo();
    const std::optional<std::size_t> cuantos = lector.entero<std::size_t>();
    // The count is checked before any text is read, so the loop below runs at most 16 times
    // whatever number arrives.
    if (!libreria || !carpeta || !funcion || !cuantos || *cuantos != textos_de(*funcion)) {
        return std::nullopt;
    }
    p.libreria = std::move(*libreria);
    p.carpeta = std::move(*carpeta);
    p.funcion = std::move(*funcion);
    for (std::size_t i = 0; i < *cuantos; ++i) {
        std::optional<std::string> t = lector.campo();
        if (!t) {
            return std::nullopt;
        }
        p.textos.push_back(std::move(*t));
    }
    const std::optional<int> entero = lector.entero<int>();
    // Bytes left over after the last field refuse the whole request too.
    if (!entero || !lector.vacio()) {
        return std::nullopt;
    }
    p.entero = *entero;
    return p;
}

std::string linea_hecha(int retorno, std::int64_t nanos_carga, std::int64_t nanos_llamada) {
    return std::string(kHecha) + std::to_string(retorno) + ' ' + std::to_string(nanos_carga) + ' ' +
           std::to_string(nanos_llamada) + '\n';
}

std::string linea_error(std::string_view mensaje) {
    std::string r(kError);
    for (const char c : mensaje) {
        // One line: a loader message with line breaks keeps its words.
        r += (c == '\n' || c == '\r') ? ' ' : c;
    }
    r += '\n';
    return r;
}

std::optional<Respuesta> leer_respuesta(std::string_view texto) {
    // An answer without its line end may be cut short, so it is not read; anything after the first
    // line is ignored.
    const std::size_t fin_linea = texto.find('\n');
    if (fin_linea == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view linea = texto.substr(0, fin_linea);
    Respuesta r;
    if (linea.starts_with(kError)) {
        r.error = std::string(linea.substr(kError.size()));
        return r;
    }
    if (!linea.starts_with(kHecha)) {
        return std::nullopt;
    }
    linea.remove_prefix(kHecha.size());
    const std::size_t a = linea.find(' ');
    // Without a first space b is npos as well, so one test covers both. For "0 1500 2000", a is 1
    // and b is 6, and the middle number is the 4 characters from position 2. A fourth number would
    // make the last conversion fail.
    const std::size_t b = a == std::string_view::npos ? a : linea.find(' ', a + 1);
    if (b == std::string_view::npos || !leer_entero(linea.substr(0, a), r.retorno) ||
        !leer_entero(linea.substr(a + 1, b - a - 1), r.nanos_carga) ||
        !leer_entero(linea.substr(b + 1), r.nanos_llamada)) {
        return std::nullopt;
    }
    r.hecha = true;
    return r;
}

}  // namespace fe::hka
