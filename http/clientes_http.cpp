#include "http/clientes_http.h"

#include "http/log_rest.h"

namespace fe {
namespace {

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

ClientesHttp::ClientesHttp(CamposVentana& campos, const Ajustes& ajustes, TablaCabeceras cabeceras)
    : ClientesHttp(campos, std::move(cabeceras), ajustes_HttpRest1(ajustes),
                   ajustes_HttpRest2(ajustes)) {}

ClientesHttp::ClientesHttp(CamposVentana& campos, TablaCabeceras cabeceras, AjustesHttp ajustes1,
                           AjustesHttp ajustes2)
    : HttpRest1(std::move(ajustes1)),
      HttpRest2(std::move(ajustes2)),
      campos_(campos),
      cabeceras_(std::move(cabeceras)) {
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

PeticionHecha ClientesHttp::enviar(TSslHttpRest& cliente, const std::string& url,
                                   const std::string& primera_linea, const std::string& cuerpo) {
    log_rest_ = primera_linea + "\r\n";
    error_ = 0;
    PeticionHecha hecha;
    hecha.estado = cliente.RestRequest("POST", url, true, cuerpo);
    vigia.registrar(url, error_);
    hecha.log_rest = std::move(log_rest_);
    log_rest_.clear();
    return hecha;
}

const CabecerasProveedor* ClientesHttp::cabeceras_actuales() const {
    const auto p = cabeceras_.find(campos_.proveedor);
    return p == cabeceras_.end() ? nullptr : &p->second;
}

void ClientesHttp::HttpRest1BeforeHeaderSend(const std::string&, std::vector<std::string>& lineas) {
    if (const CabecerasProveedor* c = cabeceras_actuales(); c != nullptr && c->HttpRest1) {
        c->HttpRest1(campos_, HttpRest1.longitud_cuerpo(), lineas);
    }
    agregar_cabeceras_log(log_rest_, lineas);
}

void ClientesHttp::HttpRest2BeforeHeaderSend(const std::string&, std::vector<std::string>& lineas) {
    lineas.clear();
    if (const CabecerasProveedor* c = cabeceras_actuales(); c != nullptr && c->HttpRest2) {
        c->HttpRest2(campos_, HttpRest2.longitud_cuerpo(), lineas);
    }
    agregar_cabeceras_log(log_rest_, lineas);
}

void ClientesHttp::HttpRest1HttpRestProg(int, const std::string& texto) {
    agregar_mensaje_log(log_rest_, texto);
}

void ClientesHttp::HttpRest2HttpRestProg(int, const std::string& texto) {
    agregar_mensaje_log(log_rest_, texto);
}

void ClientesHttp::HttpRest1RequestDone(int, int error) {
    error_ = error;
    agregar_fin_log(log_rest_, HttpRest1, error);
}

void ClientesHttp::HttpRest2RequestDone(int, int error) {
    error_ = error;
    agregar_fin_log(log_rest_, HttpRest2, error);
}

}  // namespace fe
