/*
 * Creates one channel per provider over a shared transport and lends them out by name as
 * non-owning pointers.
 */
#include "app/canales_programa.h"

namespace fe {

CanalesPrograma::CanalesPrograma(TransporteHttp& transporte) {
    for (const Proveedor& p : proveedores()) {
        propios_.push_back(p.crear(transporte));
    }
}

Canales CanalesPrograma::canales() const {
    Canales canales;
    const auto lista = proveedores();
    for (std::size_t i = 0; i < lista.size(); ++i) {
        // Index i pairs up because the constructor walked the same list.
        canales[lista[i].nombre] = propios_[i].get();
    }
    return canales;
}

}  // namespace fe
