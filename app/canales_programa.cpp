#include "app/canales_programa.h"

#include "channels/dispapeles/cabeceras.h"
#include "channels/factura1/cabeceras.h"
#include "channels/plemsi/cabeceras.h"

namespace fe {

CanalesPrograma::CanalesPrograma(ClientesHttp& clientes)
    : factura1_(clientes), dispapeles_(clientes), plemsi_(clientes) {}

Canales CanalesPrograma::canales() {
    Canales canales;
    canales.hka = &hka_;
    canales.factura1 = &factura1_;
    canales.dispapeles = &dispapeles_;
    canales.plemsi = &plemsi_;
    return canales;
}

TablaCabeceras cabeceras_programa(const Ajustes& ajustes) {
    return {{"FACTURA1", factura1::cabeceras(ajustes)},
            {"DISPAPELES", dispapeles::cabeceras(ajustes)},
            {"PLEMSI", plemsi::cabeceras()}};
}

}  // namespace fe
