#pragma once

#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/hka/piezas.h"

namespace fe::hka {

// What the invoice tells the component about the attachments that will follow it: "11" when the
// custom graphic representation is configured, "1" when only the note files will be sent (both
// note keys "SI" and at least one note file), "0" otherwise.
std::string bandera_adjuntos(Servicios& servicios, long archivos_notas);

// The 16 texts of EnviarCustom, in order (the final integer 1 is the call's).
std::vector<std::string> argumentos_EnviarCustom(const std::string& url_servicio,
                                                 const Autorizacion& autorizacion,
                                                 const PiezasHka& piezas,
                                                 const std::string& bandera,
                                                 const std::string& archivo_resultado);

// One attachment as EnviarArchivo receives it.
struct Adjunto {
    std::string ultimo;  // position 5: "1" for the invoice's last attachment, "0" when more follow
    std::string nombre;  // position 7
    std::string tipo;    // position 8: "1" the graphic representation, "2" a note file
    std::string ruta;    // position 10: the file the component sends
};

// The 10 texts of EnviarArchivo, in order (the final integer 1 is the call's): the attachments
// service address, the company user and password, PREF + NUM, then the attachment's values with
// "PDF" at position 6 and the customer's e-mail at position 9.
std::vector<std::string> argumentos_EnviarArchivo(const std::string& url_adjuntos,
                                                  const std::string& usuario,
                                                  const std::string& clave,
                                                  const std::string& factura,
                                                  const std::string& email, const Adjunto& adjunto);

}  // namespace fe::hka
