/*
 * Answers an invoice request as the DISPAPELES service would, in JSON. A request passes through
 * fixed stages: readable JSON, credentials, required fields, then the scenario, and the first that
 * fails decides the reply. Only an invoice that gets through all of them reaches the Grabacion,
 * which remembers its CUFE by number so that sending it again returns the same one. Refusals and
 * acceptances of a readable document share status 200 and differ in estadoProceso.
 */
#include "tools/sim/dispapeles.h"

#include "tools/sim/cufe.h"
#include "tools/sim/documento_json.h"

namespace fe::sim {
namespace {

// Accepted numbers are stored and looked up under this key, so both uses must keep the same text.
constexpr const char* kProveedor = "DISPAPELES";

using ojson = nlohmann::ordered_json;

// ordered_json writes members in the order they were added, which the con-blanco scenario relies
// on to find estadoProceso first.
std::string compacto(const ojson& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Not accepted: the process description and one message per finding.
Respuesta no_aceptado(const std::string& descripcion, const std::vector<std::string>& mensajes) {
    // Messages are numbered from 1 within each reply: two findings become DP1 and DP2.
    ojson lista = ojson::array();
    int codigo = 1;
    for (const auto& m : mensajes) {
        lista.push_back(
            {{"codigoMensaje", "DP" + std::to_string(codigo++)}, {"descripcionMensaje", m}});
    }
    return Respuesta{200, compacto({{"estadoProceso", 0},
                                    {"descripcionProceso", descripcion},
                                    {"listaMensajesProceso", lista}})};
}

Respuesta aceptado(const DatosDocumento& d, const std::string& cufe, const std::string& hora,
                   const std::string& descripcion, bool con_fecha = true) {
    // Without con_fecha only the QR text loses its date and time lines; fechaAceptacion is still
    // sent.
    const std::string fecha =
        con_fecha ? "\nFecFac: " + d.fecha + "\nHorFac: " + hora + "-05:00" : std::string();
    const std::string qr = "NumFac: " + d.numero + fecha + "\nNitFac: " + d.nit_emisor +
                           "\nDocAdq: " + d.nit_receptor + "\nValFac: " + d.total +
                           "\nCUFE: " + cufe + "\n";
    return Respuesta{200, compacto({{"estadoProceso", 1},
                                    {"descripcionProceso", descripcion},
                                    {"cufe", cufe},
                                    {"fechaAceptacion", d.fecha},
                                    {"codigoQr", qr},
                                    {"listaMensajesProceso", ojson::array()}})};
}

}  // namespace

Respuesta atender_dispapeles(const Peticion& p, Grabacion& grabacion) {
    const auto doc = leer_objeto_json(p.req.body);
    if (!doc) {
        return Respuesta{400,
                         R"({"ErrorMessage":{"string":["El documento no es un JSON valido"]}})"};
    }
    if (!credencial_valida(p.control.usuario, texto_de(*doc, "usuario")) ||
        !credencial_valida(p.control.clave, texto_de(*doc, "contrasenia")) ||
        !credencial_valida(p.control.token, texto_de(*doc, "token"))) {
        return Respuesta{401, R"({"message":"Credenciales invalidas"})"};
    }
    // Every missing field is collected before answering, so one reply lists them all. This check
    // also guarantees that adquirentes is a non-empty array when front() is called below.
    std::vector<std::string> faltantes;
    for (const char* obligatorio : {"idEmpresa", "prefijo", "consecutivo", "fechafacturacion"}) {
        if (texto_de(*doc, obligatorio).empty()) {
            faltantes.push_back(std::string("Falta el campo ") + obligatorio);
        }
    }
    const auto* adquirentes = buscar_miembro(*doc, "listaAdquirentes");
    if (adquirentes == nullptr || !adquirentes->is_array() || adquirentes->empty()) {
        faltantes.push_back("Falta el adquiriente");
    }
    if (!faltantes.empty()) {
        return no_aceptado("Documento con errores de estructura", faltantes);
    }

    const std::string fecha_hora = texto_de(*doc, "fechafacturacion");
    // "2024-05-01T10:20:30" splits into the date "2024-05-01" and the time "10:20:30". Without a
    // "T", find gives npos, the whole text is the date and the time becomes 00:00:00.
    const auto t = fecha_hora.find('T');
    const DatosDocumento datos{
        texto_de(*doc, "prefijo") + texto_de(*doc, "consecutivo"), fecha_hora.substr(0, t),
        texto_de(buscar_miembro(*doc, "totalfactura")), texto_de(*doc, "idEmpresa"),
        texto_de(buscar_miembro(adquirentes->front(), "numeroIdentificacion"))};
    const std::string hora = t == std::string::npos ? "00:00:00" : fecha_hora.substr(t + 1);

    // These three scenarios answer before the Grabacion is touched, so the number stays unaccepted
    // and can be sent again under another scenario.
    if (p.escenario == "rechazo") {
        return no_aceptado("Documento rechazado por la DIAN",
                           {"Regla FAJ43b: el nombre del adquiriente no coincide",
                            "Regla FAU04: el total no coincide con la suma de las lineas"});
    }
    if (p.escenario == "sin-estado") {
        return Respuesta{200, R"({"descripcionProceso":"Servicio en mantenimiento"})"};
    }
    if (p.escenario == "sin-cufe") {
        return Respuesta{200, R"({"estadoProceso":1,"descripcionProceso":"Procesado","cufe":""})"};
    }
    // A repeated number gets its first CUFE back even if the total or the customer has changed,
    // with the QR text built from the new data. It returns before sin-fecha and con-blanco can
    // apply.
    if (const auto anterior = grabacion.aceptada(kProveedor, datos.numero)) {
        return aceptado(datos, *anterior, hora, "Documento procesado anteriormente");
    }
    const std::string cufe = calcular_cufe(datos);
    // Stored before the reply is built, so the next request with this number takes the branch
    // above.
    grabacion.aceptar(kProveedor, datos.numero, cufe);
    Respuesta r = aceptado(datos, cufe, hora, "Documento procesado correctamente",
                           p.escenario != "sin-fecha");
    // The 17 characters replaced are {"estadoProceso": with its brace, quotes and colon. Renaming
    // or moving that member means changing the count.
    if (p.escenario == "con-blanco") {
        // Accepted, with a blank after the colon of the state.
        r.cuerpo.replace(0, 17, "{\"estadoProceso\": ");
    }
    return r;
}

}  // namespace fe::sim
