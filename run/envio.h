#pragma once

#include <string>

#include "channels/canal.h"
#include "services/campos_ventana.h"
#include "services/db/resultset.h"
#include "services/dm.h"
#include "services/text/fecha.h"
#include "services/ui.h"

namespace fe {

// The repetition timer Timer1 of the window, as the run switches it.
class Temporizador {
public:
    virtual ~Temporizador() = default;
    virtual void encender() = 0;
    virtual void apagar() = 0;
};

// What the window hands to a run: the dates of EFecIni and EFecfin (without time) and the text of
// Tusua.
struct DatosEnvio {
    Fecha fecha_inicial;
    Fecha fecha_final;
    std::string usuario;
};

// The send run: selects the pending invoices of the date range, looks up each one's numbering
// authorization and hands it to the channel that the authorization names. Errors it does not
// expect (database errors, a number that is not an integer) are not caught: they end the run with
// Timer1 left off.
class Envio {
public:
    Envio(Tfdm& fdm, CamposVentana& campos, Ui& ui, Temporizador& Timer1, Canales canales);
    Envio(const Envio&) = delete;
    Envio& operator=(const Envio&) = delete;

    void SpeedButton3Click(const DatosEnvio& datos);

private:
    void seleccionar(const DatosEnvio& datos);
    Autorizacion buscar_autorizacion(const FilaSeleccion& fila);
    void despachar(const FilaSeleccion& fila, const Autorizacion& autorizacion);
    void entregar(Canal* canal, const FilaSeleccion& fila, const Autorizacion& autorizacion);

    Tfdm& fdm_;
    CamposVentana& campos_;
    Ui& ui_;
    Temporizador& Timer1_;
    Canales canales_;

    db::ResultSet CImprmasiva;
    db::ResultSet CBorrar;
};

}  // namespace fe
