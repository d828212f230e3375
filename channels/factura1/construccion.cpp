#include "channels/factura1/construccion.h"

namespace fe::factura1 {

Construccion::Construccion(Factura& factura, Escritor& escritor)
    : FormasValor(factura.contexto.fdm.ajustes().regional),
      f(factura),
      contexto(factura.contexto),
      CImpfactura(factura.CImpfactura),
      e(escritor),
      id(factura.id),
      pref(factura.pref),
      numero(factura.numero),
      num(factura.num) {}

}  // namespace fe::factura1
