/*
 * Builds the program's object graph and joins the parts that refer to each other. The public
 * constructors delegate to the private one, where absent channels or a null clock select the
 * program's own. Members are initialised in declaration order, so what a later one receives
 * already exists, and the constructor body then closes the links that no order could satisfy.
 */
#include "app/aplicacion.h"

#include "app/plataforma.h"
#include "services/ajustes.h"

namespace fe {

Aplicacion::Aplicacion(Argumentos argumentos, std::ostream& salida_error)
    : Aplicacion(std::move(argumentos), std::nullopt, nullptr, salida_error) {}

Aplicacion::Aplicacion(Argumentos argumentos, Canales canales, std::ostream& salida_error)
    : Aplicacion(std::move(argumentos), std::optional<Canales>(canales), nullptr, salida_error) {}

// The clock is held by reference, not copied, so it must outlive this object.
Aplicacion::Aplicacion(Argumentos argumentos, Canales canales, const Reloj& reloj,
                       std::ostream& salida_error)
    : Aplicacion(std::move(argumentos), std::optional<Canales>(canales), &reloj, salida_error) {}

Aplicacion::Aplicacion(Argumentos argumentos, std::optional<Canales> canales, const Reloj* reloj,
                       std::ostream& salida_error)
    : cuadros_(sin_pantalla(), salida_error),
      ui_(cuadros_),
      reloj_(reloj != nullptr ? *reloj : reloj_propio_),
      ajustes_(cargar_ajustes()),
      configuracion_(conexiones_.compania, ui_),
      avisos_(ui_, ajustes_, reloj_),
      servicios_{ui_, ajustes_, reloj_, conexiones_, configuracion_, avisos_, esperas_},
      ventana_(servicios_, cuadros_, std::move(argumentos)),
      http_(esperas_, ajustes_http(servicios_.ajustes)),
      propios_(canales ? nullptr : std::make_unique<CanalesPrograma>(http_)),
      envio_(servicios_, ventana_.sesion(), ventana_, ventana_,
             canales ? *canales : propios_->canales()),
      tras_envio_(servicios_, &notificador_) {
    // ui_ had to exist before the window, so it learns its target only here.
    ui_.destino(&ventana_);
    // The run takes the window's session when built, so the window can only receive the run
    // afterwards.
    ventana_.usar_envio(&envio_);
    envio_.observar(&notificador_);
    ventana_.usar_servicio(&notificador_, &tras_envio_);
    // A registry value refused or cut (DiasPendientes, say): said once, where a service's
    // output is kept.
    for (const std::string& aviso : servicios_.ajustes.avisos) {
        salida_error << "envio-fe: aviso: " << aviso << "\n";
    }
}

}  // namespace fe
