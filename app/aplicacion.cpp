#include "app/aplicacion.h"

#include "app/plataforma.h"
#include "services/ajustes.h"

namespace fe {

Aplicacion::Aplicacion(Argumentos argumentos, std::ostream& salida_error)
    : Aplicacion(std::move(argumentos), std::nullopt, salida_error) {}

Aplicacion::Aplicacion(Argumentos argumentos, Canales canales, std::ostream& salida_error)
    : Aplicacion(std::move(argumentos), std::optional<Canales>(canales), salida_error) {}

Aplicacion::Aplicacion(Argumentos argumentos, std::optional<Canales> canales,
                       std::ostream& salida_error)
    : cuadros_(sin_pantalla(), salida_error),
      ui_(cuadros_),
      fdm_(ui_, cargar_ajustes(), reloj_),
      fremesa_(fdm_, cuadros_, std::move(argumentos)),
      http_(esperas_, ajustes_http(fdm_.ajustes())),
      propios_(canales ? nullptr : std::make_unique<CanalesPrograma>(http_)),
      envio_(fdm_, fremesa_.campos(), fremesa_, fremesa_, canales ? *canales : propios_->canales(),
             &http_.vigia()) {
    ui_.destino(&fremesa_);
    fremesa_.usar_envio(&envio_);
}

}  // namespace fe
