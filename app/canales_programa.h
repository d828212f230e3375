#pragma once

#include <memory>
#include <vector>

#include "http/transporte_http.h"
#include "run/proveedores.h"

namespace fe {

// The channel of every provider, made with the program's HTTPS transport and kept for the
// program's life (the channels keep nothing between invoices but what a run learns of a provider
// that stopped answering).
class CanalesPrograma {
public:
    explicit CanalesPrograma(TransporteHttp& transporte);
    CanalesPrograma(const CanalesPrograma&) = delete;
    CanalesPrograma& operator=(const CanalesPrograma&) = delete;

    Canales canales() const;

private:
    std::vector<std::unique_ptr<Canal>> propios_;  // in the order of proveedores()
};

}  // namespace fe
