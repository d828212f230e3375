#include "services/text/secretos.h"

#include <algorithm>
#include <vector>

namespace fe {
namespace {

constexpr std::string_view kMascara = "****";
constexpr std::size_t kLargoMinimo = 4;

// Moves texto[desde, hasta) down to `escrito` (never above desde) and advances `escrito` past it.
void bajar(std::string& texto, std::size_t desde, std::size_t hasta, std::size_t& escrito) {
    if (escrito != desde) {
        std::copy(texto.begin() + static_cast<std::ptrdiff_t>(desde),
                  texto.begin() + static_cast<std::ptrdiff_t>(hasta),
                  texto.begin() + static_cast<std::ptrdiff_t>(escrito));
    }
    escrito += hasta - desde;
}

}  // namespace

std::string ocultar_secretos(std::string texto, const std::vector<std::string_view>& secretos) {
    std::vector<std::string_view> ordenados;
    for (const std::string_view s : secretos) {
        if (s.size() >= kLargoMinimo) {
            ordenados.push_back(s);
        }
    }
    // Longest first, so that a secret holding a shorter one is hidden whole.
    std::sort(ordenados.begin(), ordenados.end(),
              [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view s : ordenados) {
        // One pass that moves the text down as it goes: replacing each echo where it lies would
        // move the whole rest of the text each time, and an answer of many megabytes full of
        // echoes would never finish. The mask is never longer than the secret, so what is written
        // never passes what is still to be read.
        std::size_t escrito = 0;
        std::size_t leido = 0;
        for (std::size_t p = texto.find(s); p != std::string::npos; p = texto.find(s, leido)) {
            bajar(texto, leido, p, escrito);
            std::copy(kMascara.begin(), kMascara.end(),
                      texto.begin() + static_cast<std::ptrdiff_t>(escrito));
            escrito += kMascara.size();
            leido = p + s.size();
        }
        if (leido != 0) {
            bajar(texto, leido, texto.size(), escrito);
            texto.resize(escrito);
        }
    }
    return texto;
}

}  // namespace fe
