/*
 * Binds the shared writing state to one invoice; pref, numero and num refer into the Factura,
 * which must outlive this object.
 */
#include "channels/factura1/construccion.h"

namespace fe::factura1 {

Construccion::Construccion(Factura& factura, Escritor& escritor)
    : ConstruccionDocumento(factura, factura.contexto.servicios.ajustes.regional),
      e(escritor),
      pref(factura.pref),
      numero(factura.numero),
      num(factura.num) {}

}  // namespace fe::factura1
