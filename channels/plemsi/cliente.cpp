/*
 * Writes the customer's members of the document. It first settles which tax number and check digit
 * identify the customer, then looks up the person and the place by that number, and writes the
 * members in a fixed order, escaping each value read from the data.
 */
#include "channels/comun/consultas.h"
#include "channels/comun/json.h"
#include "channels/plemsi/construccion.h"
#include "services/text/blancos.h"

namespace fe::plemsi {

// Matching is exact, so a code with a blank around it passes through unmapped.
std::string tipo_responsabilidad(const std::string& resprut) {
    if (resprut == "R-99-PN") {
        return "117";
    }
    if (resprut == "O-47") {
        return "112";
    }
    if (resprut == "O-23") {
        return "14";
    }
    if (resprut == "O-15") {
        return "9";
    }
    if (resprut == "O-13") {
        return "7";
    }
    return resprut;
}

void escribir_cliente(Construccion& c) {
    EscritorLineas& e = c.e;
    const std::string nit = c.texto("NIT");
    const std::string dv = c.texto("DV");

    // The accounting identity: the customer is sent, looked up and placed by it.
    const NitContable contable = leer_nit_contable(c.f, nit);
    // The accounting number wins only when it is present and different: invoice "900" with
    // accounting "800" gives "800", and with an empty one stays "900". Both references point to
    // locals of this function, so nothing is copied.
    const std::string& nit_cliente =
        !contable.nit.empty() && contable.nit != nit ? contable.nit : nit;
    // The digit is chosen separately from the number, so an empty accounting digit leaves the
    // invoice's DV in use even when the number was replaced.
    const std::string& digito = !contable.dv.empty() && contable.dv != dv ? contable.dv : dv;
    const Tercero t = leer_tercero(c.f, nit_cliente);
    const Lugar lugar = leer_lugar(c.f, nit_cliente);

    e.linea("      \"identification_number\": \"", escapar_json(nit_cliente), "\",");
    // Only person type "1" carries a check digit; for others the member is left out, not sent
    // empty.
    if (t.tipo_persona == "1") {
        e.linea("      \"dv\": \"", escapar_json(digito), "\",");
    }
    e.linea("      \"name\": \"", escapar_html_json(t.nombre), "\",");
    const std::string telefono = c.texto("TELEFONO");
    if (!telefono.empty()) {
        e.linea("      \"phone\": \"", escapar_json(telefono), "\",");
    } else {
        e.linea("      \"phone\": \"\",");
    }
    e.linea("      \"address\": \"", escapar_html_json(t.direccion), "\",");
    e.linea("      \"email\": \"", escapar_json(t.email), "\",");
    e.linea("      \"type_document_identification_id\": \"",
            escapar_json(sin_blancos(t.tipo_id_fe)), "\",");
    e.linea("      \"type_organization_id\": \"", escapar_json(sin_blancos(t.tipo_persona)), "\",");
    e.linea("      \"type_regime_id\": \"1\",");
    e.linea("      \"type_liability_id\": \"", escapar_json(tipo_responsabilidad(t.resprut)),
            "\",");
    // The last member, hence no comma after it; the next line closes the customer object, which
    // this function does not open.
    e.linea("      \"municipality_id\": \"", escapar_json(lugar.codigo_postal), "\"");
    e.linea("      },");
}

}  // namespace fe::plemsi
