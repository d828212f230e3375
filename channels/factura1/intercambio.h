#pragma once

#include <string>

#include "channels/canal.h"
#include "channels/factura1/documento.h"
#include "channels/factura1/respuesta.h"
#include "http/transporte_http.h"

namespace fe::factura1 {

// Carries a finished document to the provider: signs in, sends the invoice and returns the CUFE of
// an accepted invoice (for FACT_CUFE, FACT_IMPLICA "N") with, as its follow-up once the run stored
// it, the attachment: a PDF the user picks, when the company asks for it. Each call is logged in
// LOGREST.TXT; a refusal or an answer error is the result's message and leaves the invoice pending.
// Nothing is made when the authorization has no service address. Database errors and an
// unreadable chosen PDF are thrown.
Tarea<Resultado> intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                              const DocumentoFactura1& documento);

// The request bodies, one line each, values escaped as JSON string contents (a no-op for ordinary
// values). Texts in WIN1252; the HTTPS layer sends them UTF-8 encoded.
std::string cuerpo_autenticacion(const std::string& usuario, const std::string& clave);
std::string cuerpo_factura(const std::string& usuario, const std::string& clave,
                           const std::string& base64_documento);
// The CUFE goes in as the answer carried it: it is already the content of a JSON string.
std::string cuerpo_adjunto(const std::string& base64_archivo, const std::string& nombre,
                           const std::string& cufe);

}  // namespace fe::factura1
