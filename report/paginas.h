#pragma once

#include <cstddef>
#include <vector>

namespace fe::report {

// The print rows one page holds: the first one's index and how many.
struct PaginaFilas {
    std::size_t primera = 0;
    std::size_t cantidad = 0;
};

// Shares the rows of the line table out among pages, in order: a page takes rows while they fit
// in the table's height (alto_area, each row as tall as alturas says) and, when max_filas is
// above 0, while it holds fewer than max_filas. A page always takes at least one row, so a row
// taller than the table still gets printed, on a page of its own. No rows give one empty page:
// the invoice's heading and footer are printed all the same.
std::vector<PaginaFilas> repartir_filas(const std::vector<double>& alturas, double alto_area,
                                        int max_filas);

}  // namespace fe::report
