#pragma once

#include <string>
#include <vector>

#include "channels/comun/respuesta_rest.h"
#include "http/peticion_http.h"
#include "http/transporte_http.h"
#include "services/servicios.h"
#include "services/tarea.h"

namespace fe {

// The exchange of one invoice with a REST provider. Each call sends its request, appends its entry
// (credentials masked, the exchange's secrets hidden) to INSTALL "\Facturacion\LOGREST.TXT"
// before the answer is read, and
// returns the answer; each message goes through aviso with the invoice's secrets hidden,
// since a provider may echo a credential in the answer a message quotes.
class IntercambioRest {
public:
    // secretos: the credentials of this exchange (a password, a token), which no message shows.
    IntercambioRest(TransporteHttp& transporte, Servicios& servicios,
                    std::vector<std::string> secretos = {});

    // The exchange (and this object) must outlive the wait.
    Tarea<Respuesta> llamar(PeticionHttp peticion);

    // A credential learned during the exchange (the sign-in token).
    void agregar_secreto(std::string secreto) { secretos_.push_back(std::move(secreto)); }

    void mensaje(const std::string& texto) const;

    // The text with the exchange's secrets hidden, for an answer written to a file.
    std::string ocultar(std::string texto) const;

private:
    TransporteHttp& transporte_;
    Servicios& servicios_;
    std::string instalacion_;
    std::vector<std::string> secretos_;
};

}  // namespace fe
