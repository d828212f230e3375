/*
 * Opens the invoice's JSON object and writes its first members from the current row of the result
 * set. It ends inside "customer", so the next block must write that object's members and close it.
 */
#include "channels/comun/json.h"
#include "channels/plemsi/construccion.h"

namespace fe::plemsi {

void escribir_encabezado(Construccion& c) {
    EscritorLineas& e = c.e;
    e.linea("{");
    e.linea("    \"prefix\": \"", c.cadena("PREF"), "\",");
    e.linea("    \"date\": \"", c.fecha(c.f.lineas.campo("FECHA")), "\",");
    e.linea("    \"time\": \"", c.hora(c.f.lineas.campo("HORA")), "\",");
    e.linea("    \"number\": ", c.f.num, ",");
    // The purchase order as one member of the object.
    if (!c.datos.orden_compra.empty()) {
        e.linea("    \"order_reference\": \"", escapar_json(c.datos.orden_compra), "\",");
    }
    e.linea("    \"send_email\": \"true\",");
    e.linea("    \"customer\": {");
}

}  // namespace fe::plemsi
