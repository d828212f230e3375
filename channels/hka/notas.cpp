#include "channels/hka/notas.h"

namespace fe::hka {

long contar_archivos_notas(ContextoCanal& contexto) {
    // Counted in the database: the files themselves are not needed to count them.
    contexto.consulta.abrir(contexto.servicios.conexiones.compania,
                            "SELECT COUNT(*) FROM NOTAS_DOCUMENTO WHERE TIDO_COD = 31 AND "
                            "NODO_IDDOC = ? AND NODO_ARCHIVO IS NOT NULL",
                            {db::texto(contexto.fila.fact_id)});
    return static_cast<long>(contexto.consulta.campo(0).entero());
}

}  // namespace fe::hka
