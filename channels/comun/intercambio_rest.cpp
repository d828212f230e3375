#include "channels/comun/intercambio_rest.h"

#include "http/log_rest.h"
#include "services/text/codigo.h"
#include "services/text/secretos.h"

namespace fe {

IntercambioRest::IntercambioRest(ClientesHttp& clientes, Tfdm& fdm,
                                 std::vector<std::string> secretos)
    : clientes_(clientes),
      fdm_(fdm),
      instalacion_(fdm.diraplicacion()),
      secretos_(std::move(secretos)) {}

Respuesta IntercambioRest::llamar(TSslHttpRest& cliente, const std::string& url,
                                  const std::string& primera_linea, const std::string& cuerpo) {
    const PeticionHecha hecha = clientes_.enviar(cliente, url, primera_linea, cuerpo);
    // The entry hides what it holds itself (a password in its body, a token in its headers) and
    // also the exchange's credentials, which an answer may echo in a call that did not carry them.
    agregar_log_rest(instalacion_, ocultar(hecha.log_rest), fdm_.ajustes().regional, fdm_.reloj());
    // The answer is taken from the client and converted where it lies: an answer near the
    // client's limit (about 100 MB) is held once.
    Respuesta r{hecha.estado, cliente.tomar_respuesta(), cliente.texto_error()};
    utf8_a_win1252_en_sitio(r.texto);
    return r;
}

void IntercambioRest::mensaje(const std::string& texto) const {
    fdm_.mensaje_FE(ocultar(texto));
}

std::string IntercambioRest::ocultar(std::string texto) const {
    const std::vector<std::string_view> secretos(secretos_.begin(), secretos_.end());
    return ocultar_secretos(std::move(texto), secretos);
}

}  // namespace fe
