#pragma once

#include "channels/canal.h"
#include "channels/dispapeles/canal_dispapeles.h"
#include "channels/factura1/canal_factura1.h"
#include "channels/hka/canal_hka.h"
#include "channels/plemsi/canal_plemsi.h"
#include "http/transporte_http.h"

namespace fe {

// The provider channels of this build, made with the program's HTTPS transport. A provider without
// a channel yet stays null in canales(), and its invoices are passed over like those that no rule
// takes.
class CanalesPrograma {
public:
    explicit CanalesPrograma(TransporteHttp& transporte);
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

}  // namespace fe
