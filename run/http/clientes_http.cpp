/*
 * Connects the events of both HTTP clients to handlers that set the header lines for the current
 * provider and add the course of the request to log_rest. The window fields are the shared state:
 * the handlers read them when the event fires, not when the object is built, so proveedor,
 * operacion, tokens and cuerpo must be set before RestRequest and left alone until it returns.
 */
#include "run/http/clientes_http.h"

#include "run/http/cabeceras.h"
#include "run/http/log_rest.h"
#include "services/text/codigo.h"

namespace fe {
namespace {

// Holds what both clients have in common; the two callers add the content type and the largest
// answer, which are all that differs between them.
AjustesHttp ajustes_comunes(const Ajustes& ajustes) {
    AjustesHttp a;
    a.agente = "Mozilla/4.0";
    a.redirecciones_max = 5;
    a.tiempo_max = std::chrono::seconds(30);
    a.certificados_ca = ajustes.certificados_ca;
    return a;
}

}  // namespace

AjustesHttp ajustes_HttpRest1(const Ajustes& ajustes) {
    AjustesHttp a = ajustes_comunes(ajustes);
    a.tipo_contenido = "application/json";
    a.cuerpo_max = 100000000;
    return a;
}

AjustesHttp ajustes_HttpRest2(const Ajustes& ajustes) {
    AjustesHttp a = ajustes_comunes(ajustes);
    a.tipo_contenido = "application/x-www-form-urlencoded";
    a.cuerpo_max = 104857600;
    return a;
}

ClientesHttp::ClientesHttp(CamposVentana& campos, const Ajustes& ajustes)
    : ClientesHttp(campos, ajustes, ajustes_HttpRest1(ajustes), ajustes_HttpRest2(ajustes)) {}

// The two hosts are copied, so a later change in ajustes does not reach them. campos is kept by
// reference and must outlive this object.
ClientesHttp::ClientesHttp(CamposVentana& campos, const Ajustes& ajustes, AjustesHttp ajustes1,
                           AjustesHttp ajustes2)
    : HttpRest1(std::move(ajustes1)),
      HttpRest2(std::move(ajustes2)),
      campos_(campos),
      host_factura1_(ajustes.host_factura1),
      host_dispapeles_(ajustes.host_dispapeles) {
    // The handlers capture this, so the object must stay at its address; the deleted copy
    // operations, which also rule out moving, see to that.
    HttpRest1.OnBeforeHeaderSend = [this](const std::string& m, std::vector<std::string>& l) {
        HttpRest1BeforeHeaderSend(m, l);
    };
    HttpRest2.OnBeforeHeaderSend = [this](const std::string& m, std::vector<std::string>& l) {
        HttpRest2BeforeHeaderSend(m, l);
    };
    HttpRest1.OnHttpRestProg = [this](int t, const std::string& s) { HttpRest1HttpRestProg(t, s); };
    HttpRest2.OnHttpRestProg = [this](int t, const std::string& s) { HttpRest2HttpRestProg(t, s); };
    HttpRest1.OnRequestDone = [this](int t, int e) { HttpRest1RequestDone(t, e); };
    HttpRest2.OnRequestDone = [this](int t, int e) { HttpRest2RequestDone(t, e); };
}

// Counts campos_.cuerpo, not the text handed to RestRequest. Both must be the same text, or
// Content-Length will not match the body.
std::size_t ClientesHttp::longitud_cuerpo() const {
    // The body goes out UTF-8 encoded: an accented letter counts two bytes.
    return largo_utf8(campos_.cuerpo);
}

void ClientesHttp::HttpRest1BeforeHeaderSend(const std::string&, std::vector<std::string>& lineas) {
    // FACTURA1 and DISPAPELES discard the lines the client prepared and put a full set in their
    // place, while PLEMSI keeps them and adds one. With any other provider they go out as
    // prepared.
    if (campos_.proveedor == "FACTURA1") {
        lineas =
            cabeceras_factura1(campos_.operacion, host_factura1_, campos_.token, longitud_cuerpo());
    } else if (campos_.proveedor == "DISPAPELES") {
        lineas = cabeceras_dispapeles(host_dispapeles_, longitud_cuerpo());
    } else if (campos_.proveedor == "PLEMSI") {
        lineas.push_back(linea_bearer(campos_.token_api));
    }
    // Comes after the choice above, so the log is given the final lines and not the prepared ones.
    agregar_cabeceras_log(campos_.log_rest, lineas);
}

void ClientesHttp::HttpRest2BeforeHeaderSend(const std::string&, std::vector<std::string>& lineas) {
    // Emptied before the test, so none of the client's prepared lines remain, whatever the
    // provider.
    lineas.clear();
    if (campos_.proveedor == "FACTURA1") {
        lineas = cabeceras_factura1_autenticacion(host_factura1_, longitud_cuerpo());
    }
    agregar_cabeceras_log(campos_.log_rest, lineas);
}

void ClientesHttp::HttpRest1HttpRestProg(int, const std::string& texto) {
    agregar_mensaje_log(campos_.log_rest, texto);
}

void ClientesHttp::HttpRest2HttpRestProg(int, const std::string& texto) {
    agregar_mensaje_log(campos_.log_rest, texto);
}

void ClientesHttp::HttpRest1RequestDone(int, int error) {
    agregar_fin_log(campos_.log_rest, HttpRest1, error);
}

void ClientesHttp::HttpRest2RequestDone(int, int error) {
    agregar_fin_log(campos_.log_rest, HttpRest2, error);
}

}  // namespace fe
