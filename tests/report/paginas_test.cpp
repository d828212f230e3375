// How the rows of the line table are shared out among pages.
#include <gtest/gtest.h>

#include "report/paginas.h"

namespace fe::report {
namespace {

std::vector<std::size_t> cantidades(const std::vector<PaginaFilas>& paginas) {
    std::vector<std::size_t> r;
    std::size_t siguiente = 0;
    for (const PaginaFilas& p : paginas) {
        EXPECT_EQ(p.primera, siguiente);  // pages follow each other, no row lost or repeated
        siguiente = p.primera + p.cantidad;
        r.push_back(p.cantidad);
    }
    return r;
}

TEST(Paginas, TheRowLimitFillsEachPageAndTheRestGoesOnTheLast) {
    const std::vector<double> cinco(60, 5.0);
    EXPECT_EQ(cantidades(repartir_filas(cinco, 100.0, 20)), (std::vector<std::size_t>{20, 20, 20}));
    EXPECT_EQ(cantidades(repartir_filas(cinco, 100.0, 25)), (std::vector<std::size_t>{20, 20, 20}))
        << "the height ends a page before the limit";
    EXPECT_EQ(cantidades(repartir_filas(std::vector<double>(21, 5.0), 100.0, 20)),
              (std::vector<std::size_t>{20, 1}));
}

TEST(Paginas, TallRowsTakeMoreRoom) {
    // A row of three lines takes the place of three.
    EXPECT_EQ(cantidades(repartir_filas({5, 15, 5, 5, 15, 5}, 30.0, 20)),
              (std::vector<std::size_t>{4, 2}));
}

TEST(Paginas, WithoutALimitOnlyTheHeightCounts) {
    EXPECT_EQ(cantidades(repartir_filas(std::vector<double>(7, 5.0), 15.0, 0)),
              (std::vector<std::size_t>{3, 3, 1}));
}

TEST(Paginas, ARowTallerThanTheTableStillGetsAPage) {
    EXPECT_EQ(cantidades(repartir_filas({5, 50, 5}, 20.0, 20)),
              (std::vector<std::size_t>{1, 1, 1}));
}

TEST(Paginas, NoRowsGiveOneEmptyPage) {
    EXPECT_EQ(cantidades(repartir_filas({}, 100.0, 20)), (std::vector<std::size_t>{0}));
}

}  // namespace
}  // namespace fe::report
