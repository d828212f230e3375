#pragma once

#include <exception>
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
#include "services/tarea.h"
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
// Up to EnviosSimultaneos invoices wait for their provider at once: each is a task on the run's
// thread, started in the order of the selection, whose database work (lookup, row lock, document,
// journal, store) runs on that thread and connection between the waits, which overlap. With 1,
// one invoice ends before the next starts.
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

    // The invoices in hand are finished (their exchanges and their updates) and no other is
    // started, now and in any later run; a call of the HKA component in hand is waited for at most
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
    Tarea<> tratar(FilaSeleccion fila, DiarioCufe& diario);
    // Starts the invoice's task; al_terminar once it has ended.
    void lanzar_factura(const FilaSeleccion& fila, DiarioCufe& diario);
    // Turns the loop of waits (and the window's messages) until at most `hasta` invoices are in
    // flight.
    void esperar_en_curso(int hasta);
    void mostrar_avance();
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
    int en_curso_ = 0;
    int simultaneos_ = 1;  // this run's EnviosSimultaneos
    // The first error that ends the run, from an invoice's task: no other starts, those in flight
    // finish, and then it is thrown.
    std::exception_ptr error_;

    db::ResultSet seleccion_;
    db::ResultSet consulta_;
};

}  // namespace fe
