#include "channels/comun/respuesta_rest.h"

namespace fe {

std::string cita(std::string_view respuesta) {
    if (respuesta.size() <= kMaximoCita) {
        return std::string(respuesta);
    }
    return std::string(respuesta.substr(0, kMaximoCita)) + " <se omitieron " +
           std::to_string(respuesta.size() - kMaximoCita) + " caracteres>";
}

}  // namespace fe
