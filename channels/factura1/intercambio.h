#pragma once

#include <string>

#include "channels/canal.h"
#include "channels/factura1/documento.h"
#include "channels/factura1/respuesta.h"
#include "http/transporte_http.h"

namespace fe::factura1 {

// Carries a finished document to the provider: signs in, sends the invoice, stores the CUFE of an
// accepted invoice (FACT_CUFE, FACT_IMPLICA "N") and, when the company asks for it, sends a PDF
// the user picks as its attachment. Each call is logged in LOGREST.TXT; refusals and answer
// errors are messages (aviso) and leave the invoice pending. Nothing is made when the
// authorization has no service address. Database errors and an unreadable chosen PDF are thrown.
void intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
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
