#pragma once

#include "channels/canal.h"

namespace fe {

enum class Proveedor { ninguno, hka, factura1, dispapeles, plemsi };

// The channel that the authorization names. Comparisons are exact (case and blanks count). The
// four conditions exclude one another (HKA needs AUTO_ARCHFE empty or "HKA", the others one
// exact name each), so at most one channel takes an invoice.
Proveedor regla_canal(const Autorizacion& autorizacion);

// The channel's name as AUTO_ARCHFE writes it ("HKA", "FACTURA1", ...); "" for none.
const char* nombre_proveedor(Proveedor proveedor);

}  // namespace fe
