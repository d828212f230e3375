#pragma once

#include "channels/comun/canal_rest.h"
#include "http/transporte_http.h"

namespace fe::dispapeles {

// The DISPAPELES channel: builds the invoice's JSON document in memory and posts it to the
// provider. An invoice whose document cannot be written correctly is reported with its prefix and
// number and stays pending; any other error ends the run.
class CanalDispapeles : public CanalRest {
public:
    explicit CanalDispapeles(TransporteHttp& transporte) : CanalRest(transporte, "DISPAPELES") {}
    Tarea<Resultado> enviar(ContextoCanal& contexto) override;
};

}  // namespace fe::dispapeles
