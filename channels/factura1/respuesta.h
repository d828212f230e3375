#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "channels/comun/respuesta_rest.h"

namespace fe::factura1 {

// The provider's answers read: the texts searched for fixed keys, never parsed (WIN1252 text, as
// the exchange turns it).

// The token of a sign-in answer.
std::string token_autenticacion(std::string_view respuesta);

// What an invoice answer (status 200 or 201) leads to.
struct AccionRespuesta {
    std::string cufe;                    // to store; empty: nothing is stored
    std::optional<std::string> mensaje;  // the text after PREF and NUMERO, when one is given
};
// Reads error, StatusCode, cufe and descripcion from the answer (WIN1252) and applies the table of
// actions; a row that stores the CUFE but finds it empty gives nothing at all.
AccionRespuesta accion_respuesta(const std::string& respuesta);

// The content of an answer file: the answer with every " : " turned into ":", then CR LF.
std::string texto_archivo_respuesta(const std::string& respuesta);

// The text of an attachment answer's "Error" member; empty when it has none.
std::string error_adjunto(std::string_view respuesta);

// What a message says of a call that was not accepted: the answer decoded (cut as cita cuts it),
// or the cause of a transfer that brought none.
std::string texto_no_aceptada(const Respuesta& respuesta);

}  // namespace fe::factura1
