/*
 * Adds up invoice amounts whose column names are built from a prefix and a rate code, reading each
 * through the supplied reader. A missing column stops the sum with an exception rather than
 * counting as zero.
 */
#include "channels/comun/sumas_tarifa.h"

#include <algorithm>
#include <stdexcept>

namespace fe {

Monto leer_columna(const std::string& nombre, const LectorColumna& columna) {
    const std::optional<Monto> valor = columna(nombre);
    if (!valor) {
        throw std::runtime_error("impr_factura no tiene la columna " + nombre);
    }
    return *valor;
}

Monto sumar_columnas(const std::string& prefijo, const std::vector<std::string>& codigos,
                     const LectorColumna& columna) {
    Monto suma;
    for (const std::string& codigo : codigos) {
        // An empty code would look up the bare prefix, such as "SUMA", and throw.
        if (!codigo.empty()) {
            suma += leer_columna(prefijo + codigo, columna);
        }
    }
    return suma;
}

SumaTarifa sumar_tarifas(const std::vector<std::string>& codigos, const LectorColumna& columna) {
    return SumaTarifa{sumar_columnas("SUMA", codigos, columna),
                      sumar_columnas("IVA", codigos, columna)};
}

Monto base_exenta(const std::vector<std::string>& exentos,
                  const std::vector<std::string>& tarifa_cero, const LectorColumna& columna) {
    Monto base = sumar_columnas("SUMA", exentos, columna);
    // SUMAEX is added at most once, however many codes there are: with SUMA3 = 100 and SUMAEX =
    // 20, {"0"} gives 120, while {} or {""} gives 100.
    if (std::any_of(tarifa_cero.begin(), tarifa_cero.end(),
                    [](const std::string& c) { return !c.empty(); })) {
        base += leer_columna("SUMAEX", columna);
    }
    return base;
}

}  // namespace fe
