#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/db/filas.h"
#include "services/db/valor.h"
#include "services/text/fecha.h"
#include "services/text/monto.h"

namespace fe::db {

class Conexion;

enum class TipoColumna {
    texto,
    texto_fijo,
    memo,
    entero,
    escalado,
    flotante,
    fecha,
    hora,
    fecha_hora,
    logico,
    blob
};

struct Columna {
    std::string nombre;  // as the database names it (upper case unless quoted)
    TipoColumna tipo = TipoColumna::texto;
    int escala = 0;    // for escalado: the power of ten (-2 for NUMERIC(15,2))
    int longitud = 0;  // for texts: characters
};

// The columns of a statement's result, with their positions by name (without regard to ASCII
// letter case; the first column of a name wins). Made once when the statement is prepared and
// shared by every result it gives.
class Descripcion {
public:
    explicit Descripcion(std::vector<Columna> columnas);

    const std::vector<Columna>& columnas() const { return columnas_; }
    std::optional<std::size_t> indice(std::string_view nombre) const;

private:
    struct HashSinCaso {
        using is_transparent = void;
        std::size_t operator()(std::string_view nombre) const;
    };
    struct IgualesSinCaso {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::vector<Columna> columnas_;
    std::unordered_map<std::string, std::size_t, HashSinCaso, IgualesSinCaso> por_nombre_;
};

// Read access to one cell. Conversions follow the database's rules: a null is "" / 0 / zero date.
class Campo {
public:
    Campo(const Columna& columna, const Valor& valor) : columna_(&columna), valor_(&valor) {}

    bool es_nulo() const;
    const Columna& columna() const { return *columna_; }
    const Valor& valor() const { return *valor_; }

    // Text as the program sees it: texts unchanged (fixed texts keep their blanks), integers in
    // decimal, scaled integers in their plain shortest form with "." ("19", "0.5", "12.34"),
    // dates as yyyy-mm-dd, times as hh:mm:ss, blobs as their bytes.
    std::string texto() const;
    // Integer value; texts are converted like the database does (surrounding blanks allowed, a
    // fraction rounded half away from zero). Throws Error(conversion) when the value is not a
    // number or does not fit.
    long long entero() const;
    // Exact fixed-point value with four decimals; floats are rounded to four decimals; texts are
    // parsed as decimals. Throws Error(conversion) for a text that is not a number.
    Monto monto() const;
    double flotante() const;
    Fecha fecha() const;
    Hora hora() const;
    Bytes bytes() const;

private:
    const Columna* columna_;
    const Valor* valor_;
};

// In-memory result: opening fetches every row at once; the rows are then walked or searched
// without touching the database again.
class ResultSet {
public:
    ResultSet() = default;

    // Closes first when open. Throws Error on a database error (the result stays closed).
    void abrir(Conexion& conexion, std::string_view sql, const Parametros& parametros = {});
    void cerrar();
    bool activo() const { return activo_; }

    const std::vector<Columna>& columnas() const;
    std::size_t cantidad() const { return filas_.cantidad(); }

    void primero() { pos_ = 0; }
    void siguiente() {
        if (pos_ < filas_.cantidad())
            ++pos_;
    }
    void ultimo() { pos_ = filas_.empty() ? 0 : filas_.cantidad() - 1; }
    // True when the result is empty or has been walked past its last row.
    bool fin() const { return pos_ >= filas_.cantidad(); }
    std::size_t posicion() const { return pos_; }

    // A cell of the current row. Throws Error(uso) when the result is closed or the name unknown;
    // on an empty result or past the end, yields a null cell (empty values, not an error).
    Campo campo(std::string_view nombre) const;
    Campo campo(std::size_t indice) const;
    // Index of a column by name (without regard to case), or nullopt.
    std::optional<std::size_t> indice(std::string_view nombre) const;

    // Moves to the first row whose named columns have exactly the given texts (Campo::texto,
    // case and blanks count). Returns false and stays where it was when no row matches. The first
    // search over a set of columns indexes the rows by their texts, so that repeated searches (the
    // configuration cache) do not walk every row.
    bool locate(const std::vector<std::pair<std::string, std::string>>& criterios);

private:
    friend class Transaccion;

    // The first row of each combination of texts of some columns; dropped when the result is
    // opened again or closed.
    struct Indice {
        std::vector<std::size_t> columnas;
        std::unordered_map<std::string, std::size_t> filas;
    };

    bool activo_ = false;
    std::shared_ptr<const Descripcion> descripcion_;
    Filas filas_;
    std::size_t pos_ = 0;
    std::vector<Indice> indices_;
};

// Writes one blob column of the row whose key column equals the key, in its own transaction.
// nullopt clears the column. Table and column names are program constants, never outside input;
// they are checked to be plain identifiers. Throws Error(otro) when no row has the key.
void escribir_blob(Conexion& conexion, std::string_view tabla, std::string_view columna_clave,
                   const Valor& clave, std::string_view columna_blob,
                   const std::optional<Bytes>& contenido);

}  // namespace fe::db
