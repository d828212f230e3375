#pragma once

#include <string>
#include <vector>

namespace fe {

// The window's fields that the sign-in, the run, the channels and the HTTPS layer share. Owned by
// the window and passed by reference. Texts are in the code page WIN1252.
struct CamposVentana {
    std::string usuario_actual;
    std::string agencia = "0";
    std::vector<std::string> servidores;

    // Company identity, filled by the sign-in.
    std::string nombre_compania;
    std::string nit_compania;
    std::string direccion_compania;
    std::string telefonos_compania;
    std::string dv_compania;
    std::string responsabilidades_rut;
    std::string matricula_mercantil;

    // Exchange fields that the providers' header sets read. The body and the request-log entry
    // of a request travel with the request itself (ClientesHttp::enviar).
    std::string proveedor;
    std::string operacion;
    std::string token;
    std::string token_api;
};

}  // namespace fe
