#pragma once

#include <mutex>
#include <set>
#include <string>

#include "tools/sim/grabacion.h"
#include "tools/sim/respuesta.h"

namespace fe::sim {

// The FACTURA1 services: sign-in ("POST /authV2"), invoice ("POST /v2/factura") and attachment
// ("POST /v2/archFACT"). Answers write their keys with blank-colon-blank, as the provider does.
class Factura1 {
public:
    explicit Factura1(Grabacion& grabacion) : grabacion_(grabacion) {}

    // Checks the user and password and issues a token.
    Respuesta autenticar(const Peticion& p);
    // Checks the token of the "authorization" header, the credentials of the body and the
    // document (base64, then XML); accepts it with a CUFE, or answers "Factura existente" with
    // the CUFE given before for the same number.
    Respuesta factura(const Peticion& p);
    // Checks the token, the file's base64 and that the CUFE is one this simulator issued.
    Respuesta adjunto(const Peticion& p);

private:
    bool token_valido(const Peticion& p);

    Grabacion& grabacion_;
    std::mutex mutex_;
    std::set<std::string> tokens_;
};

}  // namespace fe::sim
