#pragma once

#include "channels/canal.h"

namespace fe::hka {

// The invoice's note files: its NOTAS_DOCUMENTO rows (document type 31) whose NODO_ARCHIVO
// holds data.
long contar_archivos_notas(ContextoCanal& contexto);

}  // namespace fe::hka
