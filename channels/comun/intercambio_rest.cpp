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
    agregar_log_rest(instalacion_, hecha.log_rest, fdm_.ajustes().regional, fdm_.reloj());
    return Respuesta{hecha.estado, utf8_a_win1252(cliente.respuesta())};
}

void IntercambioRest::mensaje(const std::string& texto) const {
    const std::vector<std::string_view> secretos(secretos_.begin(), secretos_.end());
    fdm_.mensaje_FE(ocultar_secretos(texto, secretos));
}

}  // namespace fe
