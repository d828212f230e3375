#pragma once

#include "channels/canal.h"
#include "channels/dispapeles/canal_dispapeles.h"
#include "channels/factura1/canal_factura1.h"
#include "channels/hka/canal_hka.h"
#include "channels/plemsi/canal_plemsi.h"
#include "http/cabeceras_proveedor.h"
#include "http/clientes_http.h"
#include "services/ajustes.h"

namespace fe {

// The provider channels of this build, made with the window's HTTPS clients. A provider without a
// channel yet stays null in canales(), and its invoices are passed over like those that no rule
// takes.
class CanalesPrograma {
public:
    explicit CanalesPrograma(ClientesHttp& clientes);
    CanalesPrograma(const CanalesPrograma&) = delete;
    CanalesPrograma& operator=(const CanalesPrograma&) = delete;

    Canales canales();

private:
    // The channels keep nothing between invoices: one object each for the program's life.
    hka::CanalHka hka_;
    factura1::CanalFactura1 factura1_;
    dispapeles::CanalDispapeles dispapeles_;
    plemsi::CanalPlemsi plemsi_;
};

// The REST providers' header sets, by the value of `proveedor`, for the HTTPS clients.
TablaCabeceras cabeceras_programa(const Ajustes& ajustes);

}  // namespace fe
