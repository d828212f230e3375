/*
 * Keeps a query's rows in memory and answers lookups by column name, position or cell text. abrir
 * fills the description and the rows together, and campo and locate then work on them through the
 * current position. A Campo holds pointers into the description and the rows, so it must not be
 * used after the result is closed or opened again. locate's indexes hold row numbers of the
 * current rows, which is why cerrar drops them.
 */
#include "services/db/resultset.h"

#include <algorithm>
#include <iterator>

#include "services/db/conexion_impl.h"
#include "services/db/error.h"
#include "services/text/sin_caso.h"

namespace fe::db {
namespace {

// Campo keeps a pointer to its value, so the null it points to must outlive the call; a static
// does.
const Valor& valor_nulo() {
    static const Valor nulo{Nulo{}};
    return nulo;
}

// Each text with its length in front, so that ("AB", "C") and ("A", "BC") give different keys.
void agregar_a_clave(std::string& clave, std::string_view texto) {
    const std::size_t largo = texto.size();
    clave.append(reinterpret_cast<const char*>(&largo), sizeof largo);
    clave.append(texto);
}

}  // namespace

Descripcion::Descripcion(std::vector<Columna> columnas) : columnas_(std::move(columnas)) {
    por_nombre_.reserve(columnas_.size());
    for (std::size_t i = 0; i < columnas_.size(); ++i) {
        por_nombre_.emplace(columnas_[i].nombre, i);
    }
}

// Hashes the lower-case form of each character, because names that IgualesSinCaso takes as equal
// must have equal hashes: NUMERO and numero share one entry.
std::size_t Descripcion::HashSinCaso::operator()(std::string_view nombre) const {
    std::size_t h = 14695981039346656037ULL;
    for (char c : nombre) {
        h = (h ^ static_cast<unsigned char>(minuscula_ascii(c))) * 1099511628211ULL;
    }
    return h;
}

bool Descripcion::IgualesSinCaso::operator()(std::string_view a, std::string_view b) const {
    return iguales_sin_caso(a, b);
}

std::optional<std::size_t> Descripcion::indice(std::string_view nombre) const {
    const auto it = por_nombre_.find(nombre);
    if (it == por_nombre_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void ResultSet::abrir(Conexion& conexion, std::string_view sql, const Parametros& parametros) {
    cerrar();
    Conexion::Impl& c = *conexion.impl_;
    c.abierto(conexion).consultar(sql, parametros, descripcion_, filas_, c.agrupar_lecturas);
    pos_ = 0;
    // Set last, so a query that throws leaves the result closed.
    activo_ = true;
}

void ResultSet::cerrar() {
    activo_ = false;
    descripcion_.reset();
    filas_ = Filas();  // a closed result holds none of its rows' memory
    pos_ = 0;
    indices_.clear();
}

const std::vector<Columna>& ResultSet::columnas() const {
    static const std::vector<Columna> ninguna;
    return descripcion_ ? descripcion_->columnas() : ninguna;
}

std::optional<std::size_t> ResultSet::indice(std::string_view nombre) const {
    return descripcion_ ? descripcion_->indice(nombre) : std::nullopt;
}

Campo ResultSet::campo(std::string_view nombre) const {
    if (!activo_) {
        throw Error(TipoError::uso,
                    "El resultado est\xE1 cerrado (campo " + std::string(nombre) + ")");
    }
    auto i = indice(nombre);
    if (!i) {
        throw Error(TipoError::uso, "No se encontr\xF3 el campo '" + std::string(nombre) + "'");
    }
    return campo(*i);
}

Campo ResultSet::campo(std::size_t indice) const {
    if (!activo_) {
        throw Error(TipoError::uso, "El resultado est\xE1 cerrado");
    }
    const std::vector<Columna>& cols = columnas();
    if (indice >= cols.size()) {
        throw Error(TipoError::uso,
                    "No existe el campo en la posici\xF3n " + std::to_string(indice));
    }
    // Checked after the index, so an unknown column throws even when there is no current row.
    if (pos_ >= filas_.cantidad()) {
        return Campo(cols[indice], valor_nulo());
    }
    return Campo(cols[indice], filas_.celda(pos_, indice));
}

// An index is matched by its column positions in the order given, so the same columns in another
// order build a second index. Three rows with the texts 31, 33, 31 give 31 -> 0 and 33 -> 1, and a
// search for 31 moves to row 0. With no criteria every key is empty and the first row, if there is
// one, matches.
bool ResultSet::locate(const std::vector<std::pair<std::string, std::string>>& criterios) {
    if (!activo_) {
        throw Error(TipoError::uso, "El resultado est\xE1 cerrado");
    }
    std::vector<std::size_t> columnas;
    columnas.reserve(criterios.size());
    for (const auto& [nombre, texto] : criterios) {
        auto i = indice(nombre);
        if (!i) {
            throw Error(TipoError::uso, "No se encontr\xF3 el campo '" + nombre + "'");
        }
        columnas.push_back(*i);
    }
    auto indice_filas = std::find_if(indices_.begin(), indices_.end(),
                                     [&](const Indice& x) { return x.columnas == columnas; });
    if (indice_filas == indices_.end()) {
        Indice nuevo{columnas, {}};
        nuevo.filas.reserve(filas_.cantidad());
        for (std::size_t fila = 0; fila < filas_.cantidad(); ++fila) {
            std::string clave;
            for (std::size_t i : columnas) {
                agregar_a_clave(clave, Campo(this->columnas()[i], filas_.celda(fila, i)).texto());
            }
            nuevo.filas.emplace(std::move(clave), fila);  // the first row wins
        }
        indices_.push_back(std::move(nuevo));
        // push_back may move the vector's elements and invalidate iterators, so the new index is
        // found again from the end.
        indice_filas = std::prev(indices_.end());
    }
    std::string clave;
    for (const auto& criterio : criterios) {
        agregar_a_clave(clave, criterio.second);
    }
    const auto hallada = indice_filas->filas.find(clave);
    if (hallada == indice_filas->filas.end()) {
        return false;
    }
    pos_ = hallada->second;
    return true;
}

}  // namespace fe::db
