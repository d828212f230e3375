/*
 * Converts text between WIN1252 and UTF-8 in both directions. Towards UTF-8, a byte becomes a code
 * point through kAltos and is then written as one to three bytes, into a string whose final size
 * was counted beforehand. On the way back each sequence is validated, decoded and looked up in the
 * same table. The copying version just runs the in-place one on its own copy, so both give the
 * same result. No input is rejected.
 */
#include "services/text/codigo.h"

#include <array>
#include <cstdint>

namespace fe {
namespace {

// Code points of the bytes 0x80 to 0x9F; the five bytes without a character keep their C1 value.
constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F a byte equals its code point: 0xE9 stays 0xE9, while 0x80 becomes 0x20AC.
char32_t a_unicode(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? kAltos[b - 0x80] : static_cast<char32_t>(b);
}

// Three bytes are enough because the largest code point in kAltos is 0x2122; one above 0xFFFF
// would not fit here. 0x20AC gives E2 82 AC.
void agregar_utf8(std::string& r, char32_t cp) {
    if (cp < 0x80) {
        r += static_cast<char>(cp);
    } else if (cp < 0x800) {
        r += static_cast<char>(0xC0 | (cp >> 6));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        r += static_cast<char>(0xE0 | (cp >> 12));
        r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The WIN1252 byte of a code point, or -1.
int a_byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (std::size_t i = 0; i < kAltos.size(); ++i) {
        if (kAltos[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// Decodes one well-formed UTF-8 sequence at texto[i]; its length, or 0 when it is not one.
std::size_t decodificar(std::string_view texto, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(texto[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    char32_t minimo;
    // 0xC0 and 0xC1 could only begin an overlong form, and 0x80 to 0xBF only continue a sequence,
    // so neither range starts one.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
        minimo = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
        minimo = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
        minimo = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a text cut in
    // mid-sequence.
    if (i + n > texto.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates and values past the
    // Unicode range.
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

}  // namespace

std::string win1252_a_utf8(std::string_view texto) {
    std::string r;
    r.reserve(largo_utf8(texto));
    // Runs of ASCII, nearly all of a body, go over whole.
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t fin = i;
        while (fin < texto.size() && static_cast<unsigned char>(texto[fin]) < 0x80) {
            ++fin;
        }
        r.append(texto, i, fin - i);
        if (fin < texto.size()) {
            agregar_utf8(r, a_unicode(static_cast<unsigned char>(texto[fin])));
            ++fin;
        }
        i = fin;
    }
    return r;
}

std::size_t largo_utf8(std::string_view texto) {
    std::size_t n = texto.size();
    for (char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        // Each byte is already counted once, so only the extra ones are added: 1 for 0xE9, 2 for
        // 0x80.
        if (b >= 0x80) {
            n += a_unicode(b) < 0x800 ? 1 : 2;
        }
    }
    return n;
}

std::string utf8_a_win1252(std::string_view texto) {
    std::string r(texto);
    utf8_a_win1252_en_sitio(r);
    return r;
}

void utf8_a_win1252_en_sitio(std::string& texto) {
    // Every sequence becomes one byte: what is written never passes what is still to be read.
    std::size_t escrito = 0;
    std::size_t i = 0;
    while (i < texto.size()) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c < 0x80) {
            texto[escrito++] = static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t n = decodificar(texto, i, cp);
        // Only this byte is consumed, so a valid sequence right after it is still recognised.
        if (n == 0) {
            texto[escrito++] = static_cast<char>(c);
            ++i;
            continue;
        }
        const int byte = a_byte(cp);
        texto[escrito++] = byte < 0 ? '?' : static_cast<char>(byte);
        i += n;
    }
    texto.resize(escrito);
}

}  // namespace fe
