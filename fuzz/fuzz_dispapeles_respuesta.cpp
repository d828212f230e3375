// DISPAPELES's answers as the exchange reads them: an accepted answer's state, description and
// messages, its CUFE and FACT_FECHADIAN with the code check; a refused one's message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "channels/comun/claves.h"
#include "channels/comun/codigo_valido.h"
#include "channels/comun/respuesta_rest.h"
#include "channels/dispapeles/respuesta.h"
#include "services/text/codigo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace fe;
    std::string texto(reinterpret_cast<const char*>(datos), largo);
    utf8_a_win1252_en_sitio(texto);

    const dispapeles::LecturaRespuesta lectura = dispapeles::leer_respuesta(texto);
    if (lectura.mensaje) {
        (void)cita(*lectura.mensaje);
    }
    if (lectura.cufe && causa_codigo_no_valido(CodigoProveedor{*lectura.cufe, lectura.fecha_dian,
                                                               false, std::nullopt})) {
        (void)controles_visibles(cita(texto));
    }
    (void)cita(mensaje_no_aceptada(400, texto));
    (void)mensaje_no_aceptada(502, texto);
    return 0;
}
