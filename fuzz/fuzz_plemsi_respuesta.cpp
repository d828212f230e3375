// PLEMSI's answers as the exchange reads them, accepted (200) and refused (422): the action, and
// the code check of a code it would store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "channels/comun/codigo_valido.h"
#include "channels/comun/respuesta_rest.h"
#include "channels/plemsi/respuesta.h"
#include "services/text/codigo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace fe;
    std::string texto(reinterpret_cast<const char*>(datos), largo);
    utf8_a_win1252_en_sitio(texto);

    for (const int estado : {200, 422}) {
        const plemsi::AccionRespuesta accion =
            plemsi::accion_respuesta(Respuesta{estado, texto, {}});
        if (!accion.cude.empty() && causa_codigo_no_valido(CodigoProveedor{
                                        accion.cude, std::nullopt, true, std::nullopt})) {
            (void)controles_visibles(cita(texto));
        }
    }
    return 0;
}
