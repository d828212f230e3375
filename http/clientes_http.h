#pragma once

#include <string>
#include <vector>

#include "http/cabeceras_proveedor.h"
#include "http/tsslhttprest.h"
#include "http/vigia_transporte.h"
#include "services/ajustes.h"
#include "services/campos_ventana.h"

namespace fe {

// The settings of the two clients: agent "Mozilla/4.0", at most 5 redirections, 30 s time-out,
// the CA bundle of the program's settings; HttpRest1 sends "application/json" and takes answers of
// up to 100000000 bytes, HttpRest2 "application/x-www-form-urlencoded" and up to 104857600 bytes.
AjustesHttp ajustes_HttpRest1(const Ajustes& ajustes);
AjustesHttp ajustes_HttpRest2(const Ajustes& ajustes);

// One request as the request log records it.
struct PeticionHecha {
    int estado = 0;        // what RestRequest returned
    std::string log_rest;  // the entry: the first line, then what the events added
};

// The window's two HTTPS clients with their event handlers attached. The header handlers choose
// the provider's header set by the window field `proveedor` in the table the channels give; every
// event adds its text to the request-log entry of the request under way.
class ClientesHttp {
public:
    ClientesHttp(CamposVentana& campos, const Ajustes& ajustes, TablaCabeceras cabeceras);
    // With the clients' settings given (tests shorten the time-out or the largest answer).
    ClientesHttp(CamposVentana& campos, TablaCabeceras cabeceras, AjustesHttp ajustes1,
                 AjustesHttp ajustes2);
    ClientesHttp(const ClientesHttp&) = delete;
    ClientesHttp& operator=(const ClientesHttp&) = delete;

    TSslHttpRest HttpRest1;  // every request except a sign-in
    TSslHttpRest HttpRest2;  // the sign-in of a provider that asks for one first
    // Every request of enviar is counted here, so that the run can pass over an address that
    // stopped answering.
    VigiaTransporte vigia;

    // Posts the body (WIN1252 text; sent UTF-8 encoded) through one of the two clients. The log
    // entry starts with primera_linea and CR LF; it is returned, not written.
    PeticionHecha enviar(TSslHttpRest& cliente, const std::string& url,
                         const std::string& primera_linea, const std::string& cuerpo);

    void HttpRest1BeforeHeaderSend(const std::string& metodo, std::vector<std::string>& lineas);
    void HttpRest2BeforeHeaderSend(const std::string& metodo, std::vector<std::string>& lineas);
    void HttpRest1HttpRestProg(int tipo, const std::string& texto);
    void HttpRest2HttpRestProg(int tipo, const std::string& texto);
    void HttpRest1RequestDone(int tipo_peticion, int error);
    void HttpRest2RequestDone(int tipo_peticion, int error);

private:
    const CabecerasProveedor* cabeceras_actuales() const;

    CamposVentana& campos_;
    TablaCabeceras cabeceras_;
    std::string log_rest_;  // the entry of the request under way
    int error_ = 0;         // the libcurl code RequestDone gave for it
};

}  // namespace fe
