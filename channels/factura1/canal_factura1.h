#pragma once

#include "channels/canal.h"
#include "http/clientes_http.h"

namespace fe::factura1 {

// The FACTURA1 channel: builds the invoice's XML document and carries it to the provider. An
// invoice whose document cannot be written correctly is reported with its prefix and number and
// stays pending; any other error ends the run.
class CanalFactura1 : public Canal {
public:
    explicit CanalFactura1(ClientesHttp& clientes) : clientes_(clientes) {}
    void enviar(ContextoCanal& contexto) override;

private:
    ClientesHttp& clientes_;
};

}  // namespace fe::factura1
