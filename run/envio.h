#pragma once

#include <string>

#include "channels/canal.h"
#include "channels/comun/parada.h"
#include "run/diario.h"
#include "run/observador_envio.h"
#include "run/proveedores.h"
#include "run/resumen.h"
#include "services/datos_sesion.h"
#include "services/db/resultset.h"
#include "services/servicios.h"
#include "services/text/fecha.h"
#include "services/ui.h"

namespace fe {

// The window's repeat timer, as the run switches it.
class Temporizador {
public:
    virtual ~Temporizador() = default;
    virtual void encender() = 0;
    virtual void apagar() = 0;
};

// What the window hands to a run: the two dates of the range (without time) and the user's name.
struct DatosEnvio {
    Fecha fecha_inicial;
    Fecha fecha_final;
    std::string usuario;
};

// The send run: stores first the codes its CUFE journal still holds and has their channels send
// what those invoices still owe (HKA attachments), then selects the pending invoices of the date
// range, looks up each one's numbering authorization and hands it to the channel of the provider
// that the authorization names (see Entrega for what follows).
//
// An error that belongs to one invoice (its data, its document, its update) is reported with the
// invoice's prefix and number; the invoice stays pending and the run goes on. Errors of the
// connection, and errors of the selection itself, end the run: they are thrown with the repeat
// timer left off.
class Envio {
public:
    Envio(Servicios& servicios, DatosSesion& sesion, Ui& ui, Temporizador& repeticion,
          Canales canales);
    Envio(const Envio&) = delete;
    Envio& operator=(const Envio&) = delete;

    void ejecutar(const DatosEnvio& datos);

    // The invoice in hand is finished (its exchange and its update) and no other is started, now
    // and in any later run; a call of the HKA component in hand is waited for at most
    // TiempoHKAParada. Safe to call from another thread or a signal's watcher.
    void pedir_parada() { parada_.pedir(); }
    bool parada_pedida() const { return parada_.pedida(); }

    // The last run's counts.
    const ResumenEnvio& resumen() const { return resumen_; }

    // Told at each invoice that the run moves on (a service manager's watchdog); null: nobody.
    void observar(ObservadorEnvio* observador) { observador_ = observador; }

private:
    void seleccionar(const DatosEnvio& datos);
    Autorizacion buscar_autorizacion(const FilaSeleccion& fila);
    void tratar(const FilaSeleccion& fila, DiarioCufe& diario);
    void completar(const EntradaDiario& entrada, DiarioCufe& diario);
    // The messages of the channel's providers that stopped answering.
    void avisar_caidas(Canal& canal);
    Canal* canal_de(const Proveedor* proveedor) const;

    Servicios& servicios_;
    DatosSesion& sesion_;
    Ui& ui_;
    Temporizador& repeticion_;
    Canales canales_;
    ObservadorEnvio* observador_ = nullptr;
    Parada parada_;
    ResumenEnvio resumen_;

    db::ResultSet seleccion_;
    db::ResultSet consulta_;
};

}  // namespace fe
