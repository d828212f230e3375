// FACTURA1's answers as the exchange reads them: the body turned from UTF-8 into WIN1252 in place,
// the sign-in token, the invoice answer's action, the code check, the answer file (secrets
// hidden), the attachment error and the message of a call that was not accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channels/comun/codigo_valido.h"
#include "channels/comun/respuesta_rest.h"
#include "channels/factura1/respuesta.h"
#include "services/text/codigo.h"
#include "services/text/secretos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace fe;
    std::string texto(reinterpret_cast<const char*>(datos), largo);
    utf8_a_win1252_en_sitio(texto);

    const std::string token = factura1::token_autenticacion(texto);
    const factura1::AccionRespuesta accion = factura1::accion_respuesta(texto);
    if (!accion.cufe.empty() &&
        causa_codigo_no_valido(CodigoProveedor{accion.cufe, std::nullopt, true, std::nullopt})) {
        (void)controles_visibles(cita(texto));
    }
    const std::vector<std::string_view> secretos{"clave", token};
    (void)ocultar_secretos(factura1::texto_archivo_respuesta(texto), secretos);
    (void)factura1::error_adjunto(texto);
    (void)factura1::texto_no_aceptada(Respuesta{400, texto, {}});
    return 0;
}
