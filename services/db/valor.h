#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "services/text/fecha.h"
#include "services/text/monto.h"

namespace fe::db {

struct Nulo {
    bool operator==(const Nulo&) const = default;
};

// Raw bytes of a blob column.
struct Bytes {
    std::vector<unsigned char> datos;
    bool operator==(const Bytes&) const = default;
};

// A scaled integer exactly as the database keeps it: valor * 10^escala (escala <= 0).
struct Escalado {
    std::int64_t valor = 0;
    int escala = 0;
    bool operator==(const Escalado&) const = default;
};

// One cell of a result, or one bound parameter. Text is in the connection's code page.
// Memo (text blob) columns arrive as std::string, binary blobs as Bytes.
using Valor =
    std::variant<Nulo, std::string, Escalado, double, Fecha, Hora, FechaHora, bool, Bytes>;

// Parameters bound to the "?" markers of a statement, in order.
using Parametros = std::vector<Valor>;

// Helpers so that call sites read naturally: {texto("31"), entero(5), monto(m), fecha(f)}.
inline Valor texto(std::string s) {
    return Valor(std::move(s));
}
inline Valor entero(std::int64_t n) {
    return Valor(Escalado{n, 0});
}
inline Valor monto(Monto m) {
    return Valor(Escalado{m.diezmilesimas(), -4});
}
inline Valor fecha(Fecha f) {
    return Valor(f);
}
inline Valor nulo() {
    return Valor(Nulo{});
}

}  // namespace fe::db
