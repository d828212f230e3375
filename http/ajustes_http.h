#pragma once

#include <chrono>
#include <string>

#include "services/ajustes.h"

namespace fe {

// The two kinds of request the providers take: JSON bodies (every invoice and attachment), and the
// form sign-in of a provider that asks for one first. Each kind has its own connections, content
// type and largest answer.
enum class Perfil { json, formulario };

// What a kind of request is sent with.
struct AjustesPerfil {
    std::string tipo_contenido;  // of the bodies, in the lines the transport writes itself
    long long cuerpo_max = 0;    // largest answer body in bytes (decoded); a longer answer fails
                                 // the request and is not kept
};

// Settings of the HTTPS transport.
struct AjustesHttp {
    std::string agente = "Mozilla/4.0";
    int redirecciones_max = 5;
    std::chrono::seconds tiempo_max{30};  // longest time of each request sent, connection included
    std::string certificados_ca;  // CA bundle file used instead of the system's trusted roots;
                                  // empty: the system's trusted roots
    AjustesPerfil json{"application/json", 100000000};
    AjustesPerfil formulario{"application/x-www-form-urlencoded", 104857600};

    const AjustesPerfil& de(Perfil perfil) const {
        return perfil == Perfil::formulario ? formulario : json;
    }
};

// The transport's settings for the program: agent "Mozilla/4.0", at most 5 redirections, 30 s
// time-out, the CA bundle of the program's settings; JSON requests take answers of up to
// 100000000 bytes, form requests up to 104857600 bytes.
AjustesHttp ajustes_http(const Ajustes& ajustes);

}  // namespace fe
