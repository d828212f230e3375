// The HKA component's result file, read for the invoice HK 501; the fields of an accepted line
// go through the code check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "channels/comun/codigo_valido.h"
#include "channels/hka/resultado.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace fe;
    const std::string_view contenido(reinterpret_cast<const char*>(datos), largo);
    const hka::LecturaResultado lectura = hka::leer_resultado(contenido, "HK501");
    if (lectura.aceptada) {
        (void)causa_codigo_no_valido(CodigoProveedor{
            lectura.aceptada->cufe, lectura.aceptada->fecha_dian, false, std::nullopt});
    }
    (void)controles_visibles(lectura.ultima_linea);
    return 0;
}
