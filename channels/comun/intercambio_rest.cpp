#include "channels/comun/intercambio_rest.h"

#include "http/log_rest.h"
#include "services/text/codigo.h"
#include "services/text/secretos.h"

namespace fe {

IntercambioRest::IntercambioRest(TransporteHttp& transporte, Servicios& servicios,
                                 std::vector<std::string> secretos)
    : transporte_(transporte),
      servicios_(servicios),
      instalacion_(servicios.instalacion()),
      secretos_(std::move(secretos)) {}

Tarea<Respuesta> IntercambioRest::llamar(PeticionHttp peticion) {
    // Every wait in the tasks of the exchange takes a named operand: GCC 12 may destroy a
    // temporary of a co_await's full expression twice.
    TransporteHttp::Espera espera = transporte_.pedir(std::move(peticion));
    RespuestaHttp hecha = co_await espera;
    // The entry hides what it holds itself (a password in its body, a token in its headers) and
    // also the exchange's credentials, which an answer may echo in a call that did not carry them.
    agregar_log_rest(instalacion_, ocultar(std::move(hecha.entrada_log)),
                     servicios_.ajustes.regional, servicios_.reloj);
    // The answer is moved on and converted where it lies: an answer near the transport's limit
    // (about 100 MB) is held once.
    Respuesta r{hecha.estado, std::move(hecha.cuerpo), std::move(hecha.fallo)};
    utf8_a_win1252_en_sitio(r.texto);
    co_return r;
}

void IntercambioRest::mensaje(const std::string& texto) const {
    servicios_.avisos.aviso(ocultar(texto));
}

std::string IntercambioRest::ocultar(std::string texto) const {
    const std::vector<std::string_view> secretos(secretos_.begin(), secretos_.end());
    return ocultar_secretos(std::move(texto), secretos);
}

}  // namespace fe
