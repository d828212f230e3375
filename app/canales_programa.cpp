#include "app/canales_programa.h"

#include "channels/factura1/canal_factura1.h"
#include "channels/hka/canal_hka.h"

namespace fe {

Canales canales_programa() {
    // The channels keep nothing between invoices: one object each for the program's life.
    static factura1::CanalFactura1 factura1;
    static hka::CanalHka hka;
    Canales canales;
    canales.hka = &hka;
    canales.factura1 = &factura1;
    return canales;
}

}  // namespace fe
