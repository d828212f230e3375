#pragma once

#include "channels/comun/canal_rest.h"
#include "http/transporte_http.h"

namespace fe::factura1 {

// The FACTURA1 channel: builds the invoice's XML document and carries it to the provider. An
// invoice whose document cannot be written correctly is reported with its prefix and number and
// stays pending; any other error ends the run.
class CanalFactura1 : public CanalRest {
public:
    explicit CanalFactura1(TransporteHttp& transporte) : CanalRest(transporte, "FACTURA1") {}
    Tarea<Resultado> enviar(ContextoCanal& contexto) override;
};

}  // namespace fe::factura1
