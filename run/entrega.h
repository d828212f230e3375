#pragma once

#include <optional>
#include <string>

#include "channels/canal.h"
#include "run/diario.h"
#include "run/proveedores.h"
#include "run/resumen.h"
#include "services/servicios.h"
#include "services/tarea.h"

namespace fe {

// One invoice from its row lock to its channel's last step: the lock taken, a code the journal
// already holds stored without asking the provider again, otherwise the channel's result dealt
// with (a code journaled and stored, the messages given where the provider's go) and the channel's
// follow-up run. Each outcome is counted in the run's summary.
class ReservaFactura;

class Entrega {
public:
    Entrega(Servicios& servicios, DiarioCufe& diario, ResumenEnvio& resumen)
        : servicios_(servicios), diario_(diario), resumen_(resumen) {}

    // Throws what the channel or the database throw and the invoice cannot absorb: the caller
    // reports the invoice's errors, a lost connection ends the run. Returns the journal entry of
    // a code stored from the journal that still owes attachments, for completar(). A task: it
    // waits for the channel's exchange; this object and the context must outlive it.
    Tarea<std::optional<EntradaDiario>> entregar(const Proveedor& proveedor, Canal& canal,
                                                 ContextoCanal& contexto);

    // What an invoice that holds its code still owes from an earlier run (its journal entry's
    // attachments), claimed for this program and handed to its channel; the entry is settled once
    // nothing is owed. Throws what the channel throws.
    void completar(Canal& canal, ContextoCanal& contexto, const EntradaDiario& entrada);

private:
    void avisar(const Proveedor& proveedor, const std::string& texto);
    // A code the journal holds from an earlier exchange, stored now; the entry when it still
    // owes attachments.
    std::optional<EntradaDiario> recuperar(ContextoCanal& contexto, const EntradaDiario& entrada,
                                           ReservaFactura& reserva);
    Tarea<> guardar(const Proveedor& proveedor, ContextoCanal& contexto, CodigoRecibido& recibido,
                    Continuacion* despues, ReservaFactura& reserva);

    Servicios& servicios_;
    DiarioCufe& diario_;
    ResumenEnvio& resumen_;
};

}  // namespace fe
