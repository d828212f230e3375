#pragma once

#include "channels/canal.h"
#include "http/transporte_http.h"

namespace fe::plemsi {

// The PLEMSI channel: builds the invoice's JSON document in memory and posts it with the bearer
// token. An invoice whose document cannot be written correctly is reported with its prefix and
// number and stays pending; any other error ends the run.
class CanalPlemsi : public Canal {
public:
    explicit CanalPlemsi(TransporteHttp& transporte) : transporte_(transporte) {}
    Resultado enviar(ContextoCanal& contexto) override;

private:
    TransporteHttp& transporte_;
};

}  // namespace fe::plemsi
