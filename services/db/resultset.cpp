#include "services/db/resultset.h"

#include "services/db/conexion_impl.h"
#include "services/db/error.h"
#include "services/text/sin_caso.h"

namespace fe::db {
namespace {

const Valor& valor_nulo() {
    static const Valor nulo{Nulo{}};
    return nulo;
}

}  // namespace

void ResultSet::abrir(Conexion& conexion, std::string_view sql, const Parametros& parametros) {
    cerrar();
    conexion.impl_->abierto(conexion).consultar(sql, parametros, columnas_, filas_);
    pos_ = 0;
    activo_ = true;
}

void ResultSet::cerrar() {
    activo_ = false;
    columnas_.clear();
    filas_.clear();
    pos_ = 0;
}

std::optional<std::size_t> ResultSet::indice(std::string_view nombre) const {
    for (std::size_t i = 0; i < columnas_.size(); ++i) {
        if (iguales_sin_caso(columnas_[i].nombre, nombre)) {
            return i;
        }
    }
    return std::nullopt;
}

Campo ResultSet::campo(std::string_view nombre) const {
    if (!activo_) {
        throw Error(TipoError::uso, "the result is closed (field " + std::string(nombre) + ")");
    }
    auto i = indice(nombre);
    if (!i) {
        throw Error(TipoError::uso, "field '" + std::string(nombre) + "' not found");
    }
    return campo(*i);
}

Campo ResultSet::campo(std::size_t indice) const {
    if (!activo_) {
        throw Error(TipoError::uso, "the result is closed");
    }
    if (indice >= columnas_.size()) {
        throw Error(TipoError::uso, "field index " + std::to_string(indice) + " out of range");
    }
    if (pos_ >= filas_.size()) {
        return Campo(columnas_[indice], valor_nulo());
    }
    return Campo(columnas_[indice], filas_[pos_][indice]);
}

bool ResultSet::locate(const std::vector<std::pair<std::string, std::string>>& criterios) {
    if (!activo_) {
        throw Error(TipoError::uso, "the result is closed");
    }
    std::vector<std::pair<std::size_t, const std::string*>> buscados;
    buscados.reserve(criterios.size());
    for (const auto& [nombre, texto] : criterios) {
        auto i = indice(nombre);
        if (!i) {
            throw Error(TipoError::uso, "field '" + nombre + "' not found");
        }
        buscados.emplace_back(*i, &texto);
    }
    for (std::size_t fila = 0; fila < filas_.size(); ++fila) {
        bool coincide = true;
        for (const auto& [i, texto] : buscados) {
            if (Campo(columnas_[i], filas_[fila][i]).texto() != *texto) {
                coincide = false;
                break;
            }
        }
        if (coincide) {
            pos_ = fila;
            return true;
        }
    }
    return false;
}

}  // namespace fe::db
