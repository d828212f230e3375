#pragma once

#include <string>

#include "services/datos_sesion.h"
#include "services/db/resultset.h"
#include "services/servicios.h"
#include "services/text/monto.h"

namespace fe {

class DiarioCufe;
class Parada;
class ReservaFactura;
class VigiaComponente;
struct EntradaDiario;

// One row of the run's selection.
struct FilaSeleccion {
    std::string fact_id;  // as text
    std::string pref_pre;
    std::string fact_numero;
    Monto fact_trm;  // 1 means the local currency
};

// The authorization values of the invoice (empty texts when no row matched).
struct Autorizacion {
    std::string AUTO_TOKENEMP;
    std::string AUTO_TOKENPSW;
    std::string AUTO_VALPREVIA;
    std::string AUTO_ARCHFE;
    std::string AUTO_URL;
};

// Everything a channel receives when the run hands it an invoice. What a channel needs to reach
// its provider (the HTTPS clients, a provider's library) it is given when it is made.
struct ContextoCanal {
    const FilaSeleccion& fila;
    const Autorizacion& autorizacion;
    DatosSesion& sesion;
    Servicios& servicios;
    db::ResultSet& consulta;  // left open on the authorization row; the channel reuses it

    // What the store step (channels/comun/guardar.h) takes from the run: the invoice's row lock,
    // the CUFE journal and the channel's name. A context without them (a channel tested alone)
    // stores in a transaction of its own and journals under the installation folder.
    ReservaFactura* reserva = nullptr;
    DiarioCufe* diario = nullptr;
    const char* canal = nullptr;

    // The run's stop request, and its count of a component's calls that did not end in time: a
    // channel whose calls may hang (HKA) waits at most a grace once the stop is requested, and
    // starts none once either says so. Null: no stop, no count.
    const Parada* parada = nullptr;
    VigiaComponente* vigia_componente = nullptr;
};

// A provider channel. It loads the invoice itself, builds and sends its document, writes its
// results to the database and reports its own failures; it returns nothing to the run. Errors it
// does not expect (database errors, unreadable files) are thrown and end the run.
class Canal {
public:
    virtual ~Canal() = default;
    virtual void enviar(ContextoCanal& contexto) = 0;
    // Sends what an invoice that holds its code still owes after an earlier run stopped (its
    // journal entry's attachments), reports what it sent, and settles the entry once nothing is
    // owed. The context's row is the invoice's. A channel that owes nothing after the code has
    // nothing to do.
    virtual void completar(ContextoCanal& contexto, const EntradaDiario& entrada) {
        (void)contexto;
        (void)entrada;
    }
};

// One entry per provider; an entry may be null until its channel exists (the invoice is then
// passed over like one that no rule takes).
struct Canales {
    Canal* hka = nullptr;
    Canal* factura1 = nullptr;
    Canal* dispapeles = nullptr;
    Canal* plemsi = nullptr;
};

}  // namespace fe
