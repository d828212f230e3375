/*
 * Turns the database's output message into the program's values. describir runs first: it walks
 * the message metadata once and fills two parallel lists, the columns as callers see them and the
 * types and offsets needed to read them. leer_fila then takes one message buffer per row and,
 * guided by that layout, adds one Valor per column to Filas. Both lists keep the metadata's column
 * order, which is also the order of the cells in a row.
 */
#include "services/db/lectura.h"

#include <charconv>
#include <cstring>
#include <string>

#include "services/db/blob_fb.h"

namespace fe::db::fb {
namespace {

// Bytes per character of the character sets a text column can arrive in.
unsigned bytes_por_caracter(unsigned charset) {
    // Lengths in the metadata are bytes: a UTF8 column of 10 characters arrives as 40, and 40 / 4
    // gives 10 back. Character sets not listed count one byte per character.
    switch (charset) {
        case 3:  // UNICODE_FSS
            return 3;
        case 4:  // UTF8
            return 4;
        default:
            return 1;
    }
}

TipoColumna tipo_columna(const Disposicion& d) {
    switch (d.tipo) {
        case SQL_TEXT:
            return TipoColumna::texto_fijo;
        case SQL_VARYING:
        case SQL_NULL:
            return TipoColumna::texto;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // The same storage types hold integers and NUMERICs, and only the scale tells them
            // apart: 0 gives entero, -2 gives escalado.
            return d.escala == 0 ? TipoColumna::entero : TipoColumna::escalado;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return TipoColumna::flotante;
        case SQL_TYPE_DATE:
            return TipoColumna::fecha;
        case SQL_TYPE_TIME:
            return TipoColumna::hora;
        case SQL_TIMESTAMP:
            return TipoColumna::fecha_hora;
        case SQL_BOOLEAN:
            return TipoColumna::logico;
        case SQL_BLOB:
            return d.subtipo == isc_blob_text ? TipoColumna::memo : TipoColumna::blob;
        default:
            throw Error(TipoError::uso,
                        "No se admite el tipo de columna " + std::to_string(d.tipo));
    }
}

// Copies the bytes instead of casting the pointer, so the field need not be aligned for T inside
// the message. The caller must pick the T that matches the column's type.
template <typename T>
T tomar(const unsigned char* origen) {
    T v;
    std::memcpy(&v, origen, sizeof v);
    return v;
}

Fecha decodificar(ISC_DATE f) {
    unsigned a = 0, m = 0, d = 0;
    util()->decodeDate(f, &a, &m, &d);
    return Fecha{static_cast<int>(a), static_cast<int>(m), static_cast<int>(d)};
}

Hora decodificar_hora(ISC_TIME t) {
    unsigned h = 0, m = 0, s = 0, fr = 0;
    util()->decodeTime(t, &h, &m, &s, &fr);
    return Hora{static_cast<int>(h), static_cast<int>(m), static_cast<int>(s),
                static_cast<int>(fr)};
}

// A FLOAT holds about seven digits; it is read as the double of its shortest decimal text, so
// that 1.1 stored in a FLOAT reads 1.1 and not 1.10000002384186.
double de_float(float f) {
    char buf[32];
    auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, f);
    // The plain widening stays as the result if the text conversion fails.
    double d = f;
    if (ec == std::errc()) {
        std::from_chars(buf, fin, d);
    }
    return d;
}

Valor leer_valor(Contexto& c, const Disposicion& d, const unsigned char* p) {
    switch (d.tipo) {
        case SQL_TEXT:
            return std::string(reinterpret_cast<const char*>(p), d.longitud);
        case SQL_VARYING: {
            auto n = tomar<ISC_USHORT>(p);
            return std::string(reinterpret_cast<const char*>(p + sizeof(ISC_USHORT)), n);
        }
        case SQL_SHORT:
            // Integers become Escalado even with scale 0; a NUMERIC(15,2) of 12.34 is stored as
            // 1234 and gives {1234, -2}.
            return Escalado{tomar<ISC_SHORT>(p), d.escala};
        case SQL_LONG:
            return Escalado{tomar<ISC_LONG>(p), d.escala};
        case SQL_INT64:
            return Escalado{tomar<ISC_INT64>(p), d.escala};
        case SQL_FLOAT:
            return de_float(tomar<float>(p));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return tomar<double>(p);
        case SQL_TYPE_DATE:
            return decodificar(tomar<ISC_DATE>(p));
        case SQL_TYPE_TIME:
            return decodificar_hora(tomar<ISC_TIME>(p));
        case SQL_TIMESTAMP: {
            auto ts = tomar<ISC_TIMESTAMP>(p);
            return FechaHora{decodificar(ts.timestamp_date), decodificar_hora(ts.timestamp_time)};
        }
        case SQL_BOOLEAN:
            return tomar<FB_BOOLEAN>(p) != FB_FALSE;
        case SQL_BLOB: {
            // The message holds just the blob's id, so the contents are fetched here with a
            // further call.
            std::string contenido = leer_blob(c, tomar<ISC_QUAD>(p));
            if (d.subtipo == isc_blob_text) {
                return contenido;
            }
            return Bytes{std::vector<unsigned char>(contenido.begin(), contenido.end())};
        }
        default:
            return Nulo{};
    }
}

}  // namespace

void describir(Firebird::ThrowStatusWrapper& estado, Firebird::IMessageMetadata* salida,
               std::vector<Columna>& columnas, std::vector<Disposicion>& disposicion) {
    unsigned n = salida->getCount(&estado);
    columnas.clear();
    disposicion.clear();
    columnas.reserve(n);
    disposicion.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        Disposicion d;
        // The lowest bit only says that the column is nullable: 449 becomes 448, SQL_VARYING, so
        // the switches need one case per type.
        d.tipo = salida->getType(&estado, i) & ~1u;
        d.subtipo = salida->getSubType(&estado, i);
        d.escala = salida->getScale(&estado, i);
        d.longitud = salida->getLength(&estado, i);
        d.desplazamiento = salida->getOffset(&estado, i);
        d.desplazamiento_nulo = salida->getNullOffset(&estado, i);

        Columna col;
        const char* alias = salida->getAlias(&estado, i);
        col.nombre = (alias != nullptr && *alias != '\0') ? alias : salida->getField(&estado, i);
        col.tipo = tipo_columna(d);
        col.escala = d.escala;
        if (d.tipo == SQL_TEXT || d.tipo == SQL_VARYING) {
            col.longitud =
                static_cast<int>(d.longitud / bytes_por_caracter(salida->getCharSet(&estado, i)));
        }
        columnas.push_back(std::move(col));
        disposicion.push_back(d);
    }
}

void leer_fila(Contexto& c, const std::vector<Disposicion>& disposicion,
               const unsigned char* mensaje, Filas& filas) {
    // Each column must add exactly one cell, nulls included: Filas finds a cell by fila *
    // columnas_ + columna, and a skipped one would shift the cells after it.
    for (const Disposicion& d : disposicion) {
        // SQL_NULL is tested first, so its null flag is not read and leer_valor does not receive
        // that type.
        if (d.tipo == SQL_NULL || tomar<ISC_SHORT>(mensaje + d.desplazamiento_nulo) != 0) {
            filas.agregar(Nulo{});
        } else {
            filas.agregar(leer_valor(c, d, mensaje + d.desplazamiento));
        }
    }
}

}  // namespace fe::db::fb
