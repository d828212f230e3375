/*
 * Plays the PLEMSI invoice call: bearer token first, then the body and its required fields, then
 * the scenarios, and last the lookup or recording of the number. Each check returns its own
 * refusal, so later steps can count on the earlier ones. The one state used is the Grabacion
 * passed in, which makes a repeated number return its first code.
 */
#include "tools/sim/plemsi.h"

#include "tools/sim/cufe.h"
#include "tools/sim/documento_json.h"

namespace fe::sim {
namespace {

constexpr const char* kProveedor = "PLEMSI";

using ojson = nlohmann::ordered_json;

std::string compacto(const ojson& j) {
    // Written on one line without blanks and with members in insertion order. Bytes that are not
    // valid UTF-8, which the echoed token may hold, are replaced; by default dump would throw on
    // them.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The refusal names its cause in "message", which is what the channel shows.
Respuesta invalido(const std::string& campo, const std::string& texto) {
    // The same text goes out twice, as "message" and in a one-element list under the field's name:
    // {"message":"T","errors":{"date":["T"]}}.
    return Respuesta{422,
                     compacto({{"message", texto}, {"errors", {{campo, ojson::array({texto})}}}})};
}

}  // namespace

Respuesta atender_plemsi(const Peticion& p, Grabacion& grabacion) {
    const std::string autorizacion = p.req.get_header_value("Authorization");
    const std::string prefijo = "Bearer ";
    // True only when the header begins with exactly "Bearer ", capital and blank included.
    // Otherwise token stays empty and the request is refused even if no token would be demanded.
    const bool bearer = autorizacion.rfind(prefijo, 0) == 0;
    const std::string token = bearer ? autorizacion.substr(prefijo.size()) : "";
    if (!bearer || !credencial_valida(p.control.token, token)) {
        // Echoes the token it received, as some services do: the channel must not show it.
        return Respuesta{
            401, compacto({{"message", "Unauthenticated: the token " + token + " is not valid."}})};
    }
    const auto doc = leer_objeto_json(p.req.body);
    if (!doc) {
        return invalido("body", "The body must be a valid JSON document.");
    }
    for (const char* obligatorio : {"prefix", "number", "date"}) {
        // These are looked up at the top level only. A JSON number is fine: 12 becomes "12", and
        // even 0 gives "0", which is not empty.
        if (texto_de(*doc, obligatorio).empty()) {
            return invalido(obligatorio, std::string("The ") + obligatorio + " field is required.");
        }
    }
    // Unlike the fields above, the customer and its identification number may sit at any depth;
    // without a customer, nit is empty and the next test refuses.
    const auto* cliente = buscar_miembro(*doc, "customer");
    const std::string nit =
        cliente ? texto_de(buscar_miembro(*cliente, "identification_number")) : "";
    if (nit.empty()) {
        return invalido("customer.identification_number",
                        "The customer.identification_number field is required.");
    }
    // Same field order as in FACTURA1: number, date, total, issuer, receiver. The issuer is left
    // empty and a missing "totalToPay" gives an empty total, which is not refused.
    const DatosDocumento datos{texto_de(*doc, "prefix") + texto_de(*doc, "number"),
                               texto_de(*doc, "date"), texto_de(buscar_miembro(*doc, "totalToPay")),
                               "", nit};

    if (p.escenario == "rechazo") {
        return Respuesta{200,
                         compacto({{"success", false},
                                   {"message", "Documento rechazado por la DIAN"},
                                   {"errors", {{"FAU04", ojson::array({"Total no cuadra"})}}}})};
    }
    // This scenario and the next report success without a usable code and record nothing, so the
    // number can still be accepted as new.
    if (p.escenario == "sin-cufe") {
        return Respuesta{200, R"({"success":true,"message":"Documento recibido"})"};
    }
    if (p.escenario == "cude-vacio") {
        return Respuesta{200, R"({"success":true,"message":"Documento en proceso","cude":""})"};
    }
    const auto anterior = grabacion.aceptada(kProveedor, datos.numero);
    const std::string cude = anterior ? *anterior : calcular_cufe(datos);
    // A known number differs from a new one just in "message"; status, "success" and code are the
    // same.
    if (!anterior) {
        grabacion.aceptar(kProveedor, datos.numero, cude);
    }
    Respuesta r{200, compacto({{"success", true},
                               {"message", anterior ? "El documento ya fue procesado"
                                                    : "Documento procesado correctamente"},
                               {"number", datos.numero},
                               {"cude", cude}})};
    if (p.escenario == "con-blanco") {
        // Created (201), with a blank after the colon of the success member.
        r.estado = 201;
        // Those 11 characters are {"success": with its colon, which opens the text because members
        // keep their order. Moving "success" from first place would make this overwrite something
        // else.
        r.cuerpo.replace(0, 11, "{\"success\": ");
    }
    return r;
}

}  // namespace fe::sim
