#pragma once

#include <vector>

#include "services/db/fb.h"
#include "services/db/resultset.h"

namespace fe::db::fb {

// Where and how one output column sits in the statement's output message.
struct Disposicion {
    unsigned tipo = 0;  // SQL_... without the nullable bit
    int subtipo = 0;
    int escala = 0;
    unsigned longitud = 0;
    unsigned desplazamiento = 0;
    unsigned desplazamiento_nulo = 0;
};

// The columns of an output message, and their layout.
void describir(Firebird::ThrowStatusWrapper& estado, Firebird::IMessageMetadata* salida,
               std::vector<Columna>& columnas, std::vector<Disposicion>& disposicion);

// One row of the output message as values, added to the rows read; blobs are read whole inside
// the transaction.
void leer_fila(Contexto& c, const std::vector<Disposicion>& disposicion,
               const unsigned char* mensaje, Filas& filas);

}  // namespace fe::db::fb
