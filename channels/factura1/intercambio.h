#pragma once

#include <optional>
#include <string>

#include "channels/canal.h"
#include "channels/factura1/documento.h"
#include "http/clientes_http.h"

namespace fe::factura1 {

// Carries a finished document to the provider: signs in, sends the invoice, stores the CUFE of an
// accepted invoice (FACT_CUFE, FACT_IMPLICA "N") and, when the company asks for it, sends a PDF
// the user picks as its attachment. Each call is logged in LOGREST.TXT; refusals and answer
// errors are messages (mensaje_FE) and leave the invoice pending. Nothing is made when the
// authorization has no service address. Database errors and an unreadable chosen PDF are thrown.
void intercambiar(ContextoCanal& contexto, ClientesHttp& clientes,
                  const DocumentoFactura1& documento);

// The request bodies, one line each, values escaped as JSON string contents (a no-op for ordinary
// values). Texts in WIN1252; the HTTPS layer sends them UTF-8 encoded.
std::string cuerpo_autenticacion(const std::string& usuario, const std::string& clave);
std::string cuerpo_factura(const std::string& usuario, const std::string& clave,
                           const std::string& base64_documento);
// The CUFE goes in as the answer carried it: it is already the content of a JSON string.
std::string cuerpo_adjunto(const std::string& base64_archivo, const std::string& nombre,
                           const std::string& cufe);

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

}  // namespace fe::factura1
