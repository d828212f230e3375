#pragma once

#include <string>

#include "channels/canal.h"
#include "channels/comun/diario.h"
#include "channels/comun/parada.h"
#include "channels/comun/vigia_componente.h"
#include "http/vigia_transporte.h"
#include "run/observador_envio.h"
#include "run/regla_canal.h"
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
// range, looks up each one's numbering authorization and hands it to the channel that the
// authorization names, holding the invoice's row lock meanwhile.
//
// An error that belongs to one invoice (its data, its document, its update) is reported with the
// invoice's prefix and number; the invoice stays pending and the run goes on. Errors of the
// connection, and errors of the selection itself, end the run: they are thrown with the repeat
// timer left off.
class Envio {
public:
    // vigia: the HTTPS clients' record of addresses that stopped answering; null when the
    // channels make no requests of their own (tests).
    Envio(Servicios& servicios, DatosSesion& sesion, Ui& ui, Temporizador& repeticion,
          Canales canales, VigiaTransporte* vigia = nullptr);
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
    void entregar(Proveedor proveedor, Canal* canal, const FilaSeleccion& fila,
                  const Autorizacion& autorizacion, DiarioCufe& diario);
    void completar(const EntradaDiario& entrada, DiarioCufe& diario);
    void avisar_caidas(const char* canal);
    void avisar_caida_componente();
    Canal* canal_de(Proveedor proveedor) const;

    Servicios& servicios_;
    DatosSesion& sesion_;
    Ui& ui_;
    Temporizador& repeticion_;
    Canales canales_;
    VigiaTransporte* vigia_;
    ObservadorEnvio* observador_ = nullptr;
    VigiaComponente vigia_componente_;  // the HKA library's calls
    Parada parada_;
    ResumenEnvio resumen_;

    db::ResultSet seleccion_;
    db::ResultSet consulta_;
};

}  // namespace fe
