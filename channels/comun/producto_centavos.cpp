#include "channels/comun/producto_centavos.h"

#include "services/text/entero128.h"

namespace fe {

Monto producto_centavos(Monto a, Monto b) {
    using detalle::Entero128;
    // Ten-thousandths times ten-thousandths: units of 10^-8; a cent is 10^6 of them.
    const Entero128 producto = static_cast<Entero128>(a.diezmilesimas()) * b.diezmilesimas();
    const Entero128 centavos = detalle::dividir_redondeando(producto, 1000000);
    return Monto::desde_diezmilesimas(detalle::a_int64(centavos * 100));
}

}  // namespace fe
