/*
 * Builds answer texts: one function lays out members in the spaced FACTURA1 style, the other maps
 * a scenario name to a ready answer or to nothing. Neither keeps state, so they can be called from
 * several threads at once.
 */
#include "tools/sim/respuesta.h"

#include "tools/sim/codificacion.h"

namespace fe::sim {

// One member "token" with value "abc" gives { "token" : "abc" }. Order is kept as given, which
// matters to a client that cuts by position; an empty list gives braces with two blanks between
// them.
std::string objeto_factura1(const std::vector<std::pair<std::string, std::string>>& miembros) {
    std::string r = "{ ";
    for (std::size_t i = 0; i < miembros.size(); ++i) {
        if (i > 0) {
            r += ", ";
        }
        r += literal_json(miembros[i].first) + " : " + literal_json(miembros[i].second);
    }
    return r + " }";
}

std::optional<Respuesta> respuesta_fija(const std::string& escenario) {
    if (escenario == "estado-401") {
        return Respuesta{401, R"({"message":"Unauthenticated."})"};
    }
    if (escenario == "estado-401-binario") {
        // Same status and body as "estado-401"; just the content type differs, so a client that
        // trusts the type will not see JSON.
        return Respuesta{401, R"({"message":"Unauthenticated."})", "application/octet-stream"};
    }
    if (escenario == "estado-422") {
        return Respuesta{
            422,
            R"({"message":"The given data was invalid.","errors":{"number":["The number has already been taken."]}})"};
    }
    if (escenario == "estado-422-errores") {
        // Has no "message", so the cause must be read from "errors".
        return Respuesta{
            422,
            R"({"errors":{"customer.email":["The customer.email must be a valid email address."]}})"};
    }
    if (escenario == "estado-500") {
        return Respuesta{500, "Internal Server Error", "text/plain"};
    }
    if (escenario == "error-mensaje") {
        return Respuesta{
            500, R"({"ErrorMessage":{"string":["Error interno procesando el documento"]}})"};
    }
    if (escenario == "estado-502") {
        return Respuesta{502,
                         "<html><head><title>502 Bad Gateway</title></head><body><h1>Bad "
                         "Gateway</h1></body></html>",
                         "text/html"};
    }
    if (escenario == "estado-502-mensaje") {
        return Respuesta{502,
                         R"({"ErrorMessage":{"string":["Servicio de la DIAN no disponible"]}})"};
    }
    if (escenario == "pdf") {
        return Respuesta{
            200,
            std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                        "trailer\n<< /Root 1 0 R >>\n%%EOF\n"),
            "application/pdf"};
    }
    // No fixed answer under that name, which leaves the caller to build one.
    return std::nullopt;
}

}  // namespace fe::sim
