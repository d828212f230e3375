#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "services/db/valor.h"

namespace fe::db {

// The rows of a result, their cells one after the other in one block. A run's selection keeps
// thousands of rows for the whole run: a block of its own per row would cost an allocation, its
// bookkeeping and a row header each, a third again of what the cells hold.
class Filas {
public:
    Filas() = default;
    explicit Filas(std::size_t columnas) : columnas_(columnas) {}

    std::size_t cantidad() const { return columnas_ == 0 ? 0 : celdas_.size() / columnas_; }
    bool empty() const { return celdas_.empty(); }
    const Valor& celda(std::size_t fila, std::size_t columna) const {
        return celdas_[fila * columnas_ + columna];
    }

    // Rows are read cell by cell, in the order of their columns.
    template <typename T>
    void agregar(T&& celda) {
        celdas_.emplace_back(std::forward<T>(celda));
    }

private:
    std::size_t columnas_ = 0;
    std::vector<Valor> celdas_;
};

}  // namespace fe::db
