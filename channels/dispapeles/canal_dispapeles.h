#pragma once

#include "channels/canal.h"
#include "http/transporte_http.h"

namespace fe::dispapeles {

// The DISPAPELES channel: builds the invoice's JSON document in memory and posts it to the
// provider. An invoice whose document cannot be written correctly is reported with its prefix and
// number and stays pending; any other error ends the run.
class CanalDispapeles : public Canal {
public:
    explicit CanalDispapeles(TransporteHttp& transporte) : transporte_(transporte) {}
    Resultado enviar(ContextoCanal& contexto) override;

private:
    TransporteHttp& transporte_;
};

}  // namespace fe::dispapeles
