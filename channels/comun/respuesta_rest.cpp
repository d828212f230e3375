/*
 * Shortens provider answers for messages: 65,546 characters keep the first 65,536 and report 10
 * omitted.
 */
#include "channels/comun/respuesta_rest.h"

#include "channels/comun/codigo_valido.h"

namespace fe {

std::string cita(std::string_view respuesta) {
    if (respuesta.size() <= kMaximoCita) {
        return std::string(respuesta);
    }
    return std::string(respuesta.substr(0, kMaximoCita)) + " <se omitieron " +
           std::to_string(respuesta.size() - kMaximoCita) + " caracteres>";
}

std::string sin_estado_del_proceso(std::string_view respuesta) {
    // Cutting before controles_visibles bounds its input and makes the omitted count refer to the
    // answer's own characters.
    return "respuesta del proveedor sin estado del proceso; la factura queda pendiente, "
           "respuesta: " +
           controles_visibles(cita(respuesta));
}

}  // namespace fe
