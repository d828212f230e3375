#pragma once

#include "channels/canal.h"
#include "http/transporte_http.h"

namespace fe::factura1 {

// The FACTURA1 channel: builds the invoice's XML document and carries it to the provider. An
// invoice whose document cannot be written correctly is reported with its prefix and number and
// stays pending; any other error ends the run.
class CanalFactura1 : public Canal {
public:
    explicit CanalFactura1(TransporteHttp& transporte) : transporte_(transporte) {}
    Resultado enviar(ContextoCanal& contexto) override;

private:
    TransporteHttp& transporte_;
};

}  // namespace fe::factura1
