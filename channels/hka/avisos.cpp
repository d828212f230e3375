/*
 * Passes the channel's texts to the user notices only after the company's credentials have been
 * hidden in them. error_hka and mensaje_hka do both steps, while oculto_hka returns the masked
 * text for other uses.
 */
#include "channels/hka/avisos.h"

#include <algorithm>
#include <vector>

#include "services/text/secretos.h"

namespace fe::hka {
namespace {

// A credential as a result line repeats it once its blanks and full stops became "_".
std::string como_en_resultado(std::string secreto) {
    // With both replacements "a.b c" becomes "a_b_c".
    std::replace(secreto.begin(), secreto.end(), ' ', '_');
    std::replace(secreto.begin(), secreto.end(), '.', '_');
    return secreto;
}

// Looks for each credential in two forms, as configured and as a result line repeats it, since the
// first would not match the second.
std::string ocultar(const ContextoCanal& contexto, std::string texto) {
    const Autorizacion& a = contexto.autorizacion;
    const std::string usuario = como_en_resultado(a.AUTO_TOKENEMP);
    const std::string clave = como_en_resultado(a.AUTO_TOKENPSW);
    return ocultar_secretos(std::move(texto), {a.AUTO_TOKENEMP, a.AUTO_TOKENPSW, usuario, clave});
}

}  // namespace

std::string oculto_hka(const ContextoCanal& contexto, std::string texto) {
    return ocultar(contexto, std::move(texto));
}

void error_hka(ContextoCanal& contexto, const std::string& texto) {
    contexto.servicios.avisos.error_envio(ocultar(contexto, texto));
}

void mensaje_hka(ContextoCanal& contexto, const std::string& texto) {
    contexto.servicios.avisos.aviso(ocultar(contexto, texto));
}

}  // namespace fe::hka
