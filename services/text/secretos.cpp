#include "services/text/secretos.h"

#include <algorithm>
#include <vector>

namespace fe {
namespace {

constexpr std::string_view kMascara = "****";
constexpr std::size_t kLargoMinimo = 4;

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
        for (std::size_t p = texto.find(s); p != std::string::npos;
             p = texto.find(s, p + kMascara.size())) {
            texto.replace(p, s.size(), kMascara);
        }
    }
    return texto;
}

}  // namespace fe
