#include "app/canales_programa.h"

namespace fe {

CanalesPrograma::CanalesPrograma(TransporteHttp& transporte)
    : factura1_(transporte), dispapeles_(transporte), plemsi_(transporte) {}

Canales CanalesPrograma::canales() {
    Canales canales;
    canales.hka = &hka_;
    canales.factura1 = &factura1_;
    canales.dispapeles = &dispapeles_;
    canales.plemsi = &plemsi_;
    return canales;
}

}  // namespace fe
