/*
 * Plays the three FACTURA1 calls, tied together by two pieces of state: the tokens issued here and
 * the accepted documents kept in grabacion_. A client signs in for a token, sends the invoice with
 * it, then attaches a file by quoting the CUFE it was given. Each handler checks step by step and
 * answers at the first failure; in factura and adjunto the scenarios act after the token check, so
 * they still need a token from autenticar. Requests run on several threads: mutex_ guards tokens_,
 * while Grabacion locks its own map.
 */
#include "tools/sim/factura1.h"

#include <pugixml.hpp>

#include "tools/sim/codificacion.h"
#include "tools/sim/cufe.h"
#include "tools/sim/documento_json.h"

namespace fe::sim {
namespace {

// Part of the key in Grabacion, so the same document number accepted under another provider's name
// does not count as a duplicate here.
constexpr const char* kProveedor = "FACTURA1";

using Miembros = std::vector<std::pair<std::string, std::string>>;

Respuesta factura1(int estado, const Miembros& miembros) {
    return Respuesta{estado, objeto_factura1(miembros)};
}

// A refused document still travels with HTTP 200; the refusal shows in the body, as StatusCode
// "99" with an empty cufe.
Respuesta error_documento(const std::string& texto) {
    return factura1(200, {{"error", texto}, {"StatusCode", "99"}, {"cufe", ""}});
}

// The one form with both a filled "error" and a filled "cufe": the text reads as a failure, yet
// the document stands and its code can be used.
Respuesta existente(const std::string& numero, const std::string& cufe, const char* estado) {
    return factura1(200, {{"error", "Factura existente en el sistema: " + numero},
                          {"StatusCode", estado},
                          {"cufe", cufe},
                          {"descripcion", "El documento ya fue procesado"}});
}

}  // namespace

bool Factura1::token_valido(const Peticion& p) {
    const std::string token = p.req.get_header_value("authorization");
    std::lock_guard<std::mutex> lock(mutex_);
    // The whole header value is compared, so a token sent behind a word such as "Bearer " is not
    // found. Tokens are not removed from the set, so one stays good until the process ends.
    return tokens_.count(token) > 0;
}

Respuesta Factura1::autenticar(const Peticion& p) {
    // Built once, so that the scenario and a wrong user or password give the very same answer.
    Respuesta rechazo{401, objeto_factura1({{"message", "Usuario o clave incorrectos"}})};
    if (p.escenario == "auth-rechazada") {
        return rechazo;
    }
    const auto cuerpo = leer_objeto_json(p.req.body);
    if (!cuerpo) {
        return Respuesta{400, objeto_factura1({{"message", "Solicitud invalida"}})};
    }
    if (!credencial_valida(p.control.usuario, texto_de(*cuerpo, "username")) ||
        !credencial_valida(p.control.clave, texto_de(*cuerpo, "password"))) {
        return rechazo;
    }
    // Comes after the credentials check, so wrong ones still get the 401; no token is stored on
    // this path.
    if (p.escenario == "sin-token") {
        return factura1(200, {{"message", "Autenticacion correcta"}});
    }
    const std::string token = token_nuevo();
    {
        // Stored before the answer is returned, so the client's next request already finds it. The
        // inner block frees the lock before the answer is built.
        std::lock_guard<std::mutex> lock(mutex_);
        tokens_.insert(token);
    }
    // The token is the last member, one blank before the brace: the client cuts it by position.
    return factura1(200, {{"token", token}});
}

Respuesta Factura1::factura(const Peticion& p) {
    if (!token_valido(p)) {
        return Respuesta{401, objeto_factura1({{"message", "Token invalido o vencido"}})};
    }
    const auto cuerpo = leer_objeto_json(p.req.body);
    if (!cuerpo) {
        return Respuesta{400,
                         objeto_factura1({{"error", "Solicitud invalida"}, {"StatusCode", "99"}})};
    }
    // The invoice carries the credentials again in its body, under other names than at sign-in:
    // "usuario" and "contrasena" in place of "username" and "password".
    if (!credencial_valida(p.control.usuario, texto_de(*cuerpo, "usuario")) ||
        !credencial_valida(p.control.clave, texto_de(*cuerpo, "contrasena"))) {
        return error_documento("Usuario o contrasena invalidos");
    }
    // This refusal repeats the received password in its text, so a client that logs or shows the
    // error as it came would reveal it.
    if (p.escenario == "eco-clave") {
        return error_documento("La clave " + texto_de(*cuerpo, "contrasena") + " del usuario " +
                               texto_de(*cuerpo, "usuario") + " esta vencida");
    }
    const auto xml = decodificar_base64(texto_de(*cuerpo, "base64doc"));
    // Two cases end here: text that does not decode, and text that decodes to nothing, such as a
    // missing "base64doc".
    if (!xml || xml->empty()) {
        return error_documento("base64doc no es un texto base64 valido");
    }
    pugi::xml_document doc;
    const auto leido = doc.load_buffer(xml->data(), xml->size());
    if (!leido) {
        return error_documento(std::string("XML invalido: ") + leido.description() +
                               " en la posicion " + std::to_string(leido.offset));
    }
    // In pugixml a missing child gives an empty node on which child() still works, so a document
    // without Factura ends in the same test as one without Encabezado.
    const auto encabezado = doc.child("Factura").child("Encabezado");
    if (!encabezado) {
        return error_documento("El documento no tiene Factura/Encabezado");
    }
    // Only presence is required: an empty <prefijo/> passes and counts as an empty prefix.
    // "nitreceptor" is not in the list, and child_value gives "" when it is absent.
    for (const char* obligatorio : {"prefijo", "folio", "fecha", "total", "nitemisor"}) {
        if (!encabezado.child(obligatorio)) {
            return error_documento(std::string("Falta el elemento ") + obligatorio);
        }
    }
    // The document number is prefix and folio run together: "FE" and "12" give "FE12", the key
    // under which it is recorded and looked up.
    const DatosDocumento datos{
        std::string(encabezado.child_value("prefijo")) + encabezado.child_value("folio"),
        encabezado.child_value("fecha"), encabezado.child_value("total"),
        encabezado.child_value("nitemisor"), encabezado.child_value("nitreceptor")};

    // The scenarios from here to "sin-cufe" return before anything is recorded, so the number
    // stays free and a later plain request for it is accepted with "00".
    if (p.escenario == "intermitencia") {
        return factura1(200, {{"error", ""},
                              {"StatusCode", "666"},
                              {"cufe", ""},
                              {"descripcion", "Intermitencia en la comunicacion con la DIAN"}});
    }
    if (p.escenario == "rechazo-99") {
        return factura1(200,
                        {{"error", ""},
                         {"StatusCode", "99"},
                         {"cufe", ""},
                         {"descripcion", "Regla FAU14: el valor &quot;total&quot; no cuadra"}});
    }
    if (p.escenario == "rechazo-99-sin-descripcion") {
        return factura1(200, {{"error", ""}, {"StatusCode", "99"}, {"cufe", ""}});
    }
    if (p.escenario == "error-texto") {
        return error_documento("El NIT del adquiriente no esta registrado");
    }
    if (p.escenario == "sin-cufe") {
        return factura1(200, {{"error", ""}, {"StatusCode", "00"}, {"cufe", ""}});
    }
    const auto anterior = grabacion_.aceptada(kProveedor, datos.numero);
    // The recorded CUFE wins over a new calculation, so resending "FE12" with another total still
    // brings back the first code.
    const std::string cufe = anterior ? *anterior : calcular_cufe(datos);
    // Acts even on a number seen for the first time. It is recorded first, so that the CUFE handed
    // out also works for an attachment; for a known number aceptar changes nothing.
    if (p.escenario == "existente" || p.escenario == "existente-02") {
        grabacion_.aceptar(kProveedor, datos.numero, cufe);
        return existente(datos.numero, cufe, p.escenario == "existente" ? "01" : "02");
    }
    if (anterior) {
        return existente(datos.numero, cufe, "01");
    }
    grabacion_.aceptar(kProveedor, datos.numero, cufe);
    // The number is already recorded here, so sending it a second time gives "Factura existente"
    // with "01" and the usual blanks.
    if (p.escenario == "sin-blancos") {
        // Accepted, but written without the blanks around the colons that the keys carry.
        return Respuesta{200, "{\"error\":\"\",\"StatusCode\":\"00\",\"cufe\":\"" + cufe + "\"}"};
    }
    return factura1(200, {{"error", ""},
                          {"StatusCode", "00"},
                          {"cufe", cufe},
                          {"descripcion", "Documento procesado correctamente"}});
}

Respuesta Factura1::adjunto(const Peticion& p) {
    if (!token_valido(p)) {
        return Respuesta{401, objeto_factura1({{"message", "Token invalido o vencido"}})};
    }
    const auto cuerpo = leer_objeto_json(p.req.body);
    if (!cuerpo) {
        return Respuesta{400, objeto_factura1({{"Error", "Solicitud invalida"}})};
    }
    // Both scenarios answer before the file is looked at. Attachment answers spell the member
    // "Error", with a capital, where the invoice uses "error".
    if (p.escenario == "rechazo") {
        return factura1(200, {{"Error", "El adjunto no pudo ser asociado a la factura"}});
    }
    if (p.escenario == "eco-clave") {
        // The password comes from the control settings, since this handler does not read one from
        // the body; it is optional, hence the empty default.
        return factura1(
            200, {{"Error", "La clave " + p.control.clave.value_or("") + " no permite adjuntos"}});
    }
    const auto archivo = decodificar_base64(texto_de(*cuerpo, "base64"));
    if (!archivo || archivo->empty()) {
        return factura1(200, {{"Error", "base64 no es un texto base64 valido"}});
    }
    if (texto_de(*cuerpo, "nombre").empty()) {
        return factura1(200, {{"Error", "Falta el nombre del archivo"}});
    }
    // The search covers the codes of every provider and those loaded from an earlier run, not just
    // the invoices of this session.
    if (!grabacion_.cufe_emitido(texto_de(*cuerpo, "cufe"))) {
        return factura1(200, {{"Error", "No existe una factura con ese CUFE"}});
    }
    return factura1(200, {{"Error", ""}, {"Mensaje", "Adjunto recibido"}});
}

}  // namespace fe::sim
