#include "report/paginas.h"

namespace fe::report {

std::vector<PaginaFilas> repartir_filas(const std::vector<double>& alturas, double alto_area,
                                        int max_filas) {
    // A little room for the rounding of the heights' sum: a table of exactly n rows holds n.
    constexpr double kHolgura = 1e-6;
    std::vector<PaginaFilas> paginas;
    std::size_t i = 0;
    do {
        PaginaFilas p{i, 0};
        double usado = 0;
        while (i < alturas.size()) {
            const bool llena = max_filas > 0 && p.cantidad >= static_cast<std::size_t>(max_filas);
            const bool cabe = usado + alturas[i] <= alto_area + kHolgura;
            if (p.cantidad > 0 && (llena || !cabe)) {
                break;
            }
            usado += alturas[i];
            ++p.cantidad;
            ++i;
        }
        paginas.push_back(p);
    } while (i < alturas.size());
    return paginas;
}

}  // namespace fe::report
