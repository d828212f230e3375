#pragma once

#include <string>
#include <vector>

#include "channels/resultado.h"
#include "services/datos_sesion.h"
#include "services/db/resultset.h"
#include "services/servicios.h"
#include "services/tarea.h"
#include "services/text/monto.h"

namespace fe {

class Parada;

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
    // The run's scratch statement (it looked the authorization up there): a channel's small
    // queries reuse it.
    db::ResultSet& consulta;

    // The run's stop request: a channel whose calls may hang (HKA) waits at most a grace once it
    // is made, and starts none afterwards. Null: no stop.
    const Parada* parada = nullptr;
};

// A provider channel. It loads the invoice itself, builds and sends its document and reads the
// answer into a result; the run stores a code, journals it and reports the outcome. Errors it does
// not expect (database errors, unreadable files) are thrown and end the run.
class Canal {
public:
    virtual ~Canal() = default;
    // A task: it may wait for its provider's answers while other invoices go on. The context and
    // what it refers to must outlive it.
    virtual Tarea<Resultado> enviar(ContextoCanal& contexto) = 0;
    // Sends what an invoice that holds its code still owes after an earlier run stopped (its
    // journal entry's attachments), marking each as done, and reports what it sent. The context's
    // row is the invoice's.
    virtual void completar(ContextoCanal& contexto, AdjuntosDebidos& debidos) {
        (void)contexto;
        (void)debidos;
    }

    // A run starts: what the channel learned of a provider that stopped answering is forgotten.
    virtual void nueva_ejecucion() {}
    // Whether the provider that the authorization names stopped answering in this run: its
    // invoices are passed over until the next run.
    virtual bool caido(const Autorizacion& autorizacion) const {
        (void)autorizacion;
        return false;
    }
    // The messages about providers that stopped answering since the last call, each given once.
    virtual std::vector<std::string> nuevas_caidas() { return {}; }
};

}  // namespace fe
