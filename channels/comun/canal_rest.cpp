/*
 * Answers from the transport's watch record whether an invoice's address has gone silent, and
 * turns each newly silent address into one Spanish warning.
 */
#include "channels/comun/canal_rest.h"

namespace fe {

bool CanalRest::caido(const Autorizacion& autorizacion) const {
    return transporte_.vigia().caida(autorizacion.AUTO_URL).has_value();
}

std::vector<std::string> avisos_caidas(VigiaTransporte& vigia, const char* canal) {
    std::vector<std::string> avisos;
    for (const VigiaTransporte::Caida& caida : vigia.nuevas_caidas()) {
        // The accented letters are WIN1252 escapes; each is followed by a letter that is not a
        // hexadecimal digit, so the literals need no split.
        avisos.push_back("Sin respuesta de " + caida.direccion + " (" + caida.causa + ") en " +
                         std::to_string(VigiaTransporte::kFallosSeguidos) +
                         " intentos seguidos: las dem\xE1s facturas de " + canal +
                         " para esa direcci\xF3n quedan pendientes hasta el pr\xF3ximo env\xEDo");
    }
    return avisos;
}

}  // namespace fe
