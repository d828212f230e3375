#pragma once

#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/hka/piezas.h"

namespace fe::hka {

// What the invoice tells the component about the attachments that will follow it: "11" when the
// custom graphic representation is configured, "1" when only the note files will be sent (both
// note keys "SI" and at least one note file), "0" otherwise.
std::string bandera_adjuntos(Tfdm& fdm, long archivos_notas);

// The 16 texts of EnviarCustom, in order (the final integer 1 is the call's).
std::vector<std::string> argumentos_EnviarCustom(const std::string& url_servicio,
                                                 const Autorizacion& autorizacion,
                                                 const PiezasHka& piezas,
                                                 const std::string& bandera,
                                                 const std::string& archivo_resultado);

}  // namespace fe::hka
