/*
 * Decides whether a provider's code fits the invoice row and words the cause when it does not. One
 * check serves both the CUFE and the date, and the throwing form only wraps the deciding one, so
 * the two cannot disagree.
 */
#include "channels/comun/codigo_valido.h"

namespace fe {
namespace {

bool es_control(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20; without
    // the cast an accented letter such as 0xE1 would count as a control character.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// nombre: what the value is, with its participle ("el CUFE recibido").
std::optional<std::string> causa(const std::string& nombre, const std::string& valor,
                                 std::size_t largo_maximo) {
    for (std::size_t i = 0; i < valor.size(); ++i) {
        if (es_control(valor[i])) {
            // The literal is split after each escape because the next letter, c or d, is a
            // hexadecimal digit and would be read as part of it.
            return nombre +
                   " contiene un car\xE1"
                   "cter de control (c\xF3"
                   "digo " +
                   std::to_string(static_cast<unsigned char>(valor[i])) + " en la posici\xF3n " +
                   std::to_string(i + 1) + ") y no se guarda";
        }
    }
    // Sizes are bytes, which equal characters in WIN1252; exactly the maximum is accepted.
    if (valor.size() > largo_maximo) {
        return nombre + " tiene " + std::to_string(valor.size()) + " caracteres, m\xE1s de los " +
               std::to_string(largo_maximo) + " que admite la factura, y no se guarda";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> causa_codigo_no_valido(const CodigoProveedor& codigo) {
    // The CUFE is judged first, so a bad date is reported only when the CUFE is good. An empty
    // CUFE gives no cause here.
    if (auto c = causa("el CUFE recibido", codigo.cufe, kLargoCufe)) {
        return c;
    }
    if (codigo.fecha_dian) {
        return causa("la fecha DIAN recibida", *codigo.fecha_dian, kLargoFechaDian);
    }
    return std::nullopt;
}

std::string controles_visibles(std::string_view texto) {
    constexpr const char* kHex = "0123456789ABCDEF";
    std::string r;
    r.reserve(texto.size());
    for (const char c : texto) {
        if (!es_control(c)) {
            r += c;
            continue;
        }
        const auto b = static_cast<unsigned char>(c);
        // A tab, 0x09, becomes the four characters \x09. A backslash already in the text is not
        // doubled, so the result is for reading, not for turning back.
        r += "\\x";
        r += kHex[b >> 4];
        r += kHex[b & 0x0F];
    }
    return r;
}

void exigir_codigo_valido(const CodigoProveedor& codigo) {
    if (auto c = causa_codigo_no_valido(codigo)) {
        throw CodigoNoValido(*c);
    }
}

}  // namespace fe
