#include "app/aplicacion.h"

#include "app/plataforma.h"
#include "services/ajustes.h"

namespace fe {

Aplicacion::Aplicacion(Argumentos argumentos, Canales canales, std::ostream& salida_error)
    : cuadros_(sin_pantalla(), salida_error),
      ui_(cuadros_),
      fdm_(ui_, cargar_ajustes(), reloj_),
      fremesa_(fdm_, cuadros_, std::move(argumentos)),
      http_(fremesa_.campos(), fdm_.ajustes()),
      envio_(fdm_, fremesa_.campos(), fremesa_, fremesa_, canales, http_.HttpRest1,
             http_.HttpRest2) {
    ui_.destino(&fremesa_);
    fremesa_.usar_envio(&envio_);
}

}  // namespace fe
