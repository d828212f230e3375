#pragma once

#include <string>
#include <vector>

namespace fe {

// What a sign-in leaves for the run and the channels: the signed-in user, the branch, the server
// list and the company's identity. Owned by the window and passed by reference. Texts are in the
// code page WIN1252.
struct DatosSesion {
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
};

}  // namespace fe
