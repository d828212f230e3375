#pragma once

#include <string>
#include <vector>

#include "run/http/tsslhttprest.h"
#include "services/ajustes.h"
#include "services/campos_ventana.h"

namespace fe {

// The settings of the two clients: agent "Mozilla/4.0", at most 5 redirections, 30 s time-out,
// the CA bundle of the program's settings; HttpRest1 sends "application/json" and takes answers of
// up to 100000000 bytes, HttpRest2 "application/x-www-form-urlencoded" and up to 104857600 bytes.
AjustesHttp ajustes_HttpRest1(const Ajustes& ajustes);
AjustesHttp ajustes_HttpRest2(const Ajustes& ajustes);

// The window's two HTTPS clients with their event handlers attached. The handlers read and write
// the window fields: proveedor, operacion, token, token_api and cuerpo choose the header lines,
// and each event adds its text to log_rest.
//
// A channel's request, in order:
//   campos.log_rest = "<first line>\r\n";  campos.cuerpo = ...;  (campos.operacion = ...)
//   int estado = clientes.HttpRest1.RestRequest("POST", AUTO_URL, true, campos.cuerpo);
//   agregar_log_rest(fdm.diraplicacion(), campos.log_rest, fdm.ajustes().regional,
//                    fdm.reloj());  // log_rest.h
//   ... then read clientes.HttpRest1.respuesta() (raw UTF-8 bytes of the answer)
// HttpRest2 serves only the FACTURA1 authentication.
class ClientesHttp {
public:
    ClientesHttp(CamposVentana& campos, const Ajustes& ajustes);
    // With the clients' settings given (tests shorten the time-out or the largest answer).
    ClientesHttp(CamposVentana& campos, const Ajustes& ajustes, AjustesHttp ajustes1,
                 AjustesHttp ajustes2);
    ClientesHttp(const ClientesHttp&) = delete;
    ClientesHttp& operator=(const ClientesHttp&) = delete;

    TSslHttpRest HttpRest1;  // every request except the FACTURA1 authentication
    TSslHttpRest HttpRest2;  // the FACTURA1 authentication

    void HttpRest1BeforeHeaderSend(const std::string& metodo, std::vector<std::string>& lineas);
    void HttpRest2BeforeHeaderSend(const std::string& metodo, std::vector<std::string>& lineas);
    void HttpRest1HttpRestProg(int tipo, const std::string& texto);
    void HttpRest2HttpRestProg(int tipo, const std::string& texto);
    void HttpRest1RequestDone(int tipo_peticion, int error);
    void HttpRest2RequestDone(int tipo_peticion, int error);

private:
    std::size_t longitud_cuerpo() const;

    CamposVentana& campos_;
    std::string host_factura1_;
    std::string host_dispapeles_;
};

}  // namespace fe
