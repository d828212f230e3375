#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "channels/canal.h"
#include "channels/comun/codigo_proveedor.h"
#include "run/diario.h"
#include "run/reserva.h"
#include "run/seguimiento.h"
#include "services/servicios.h"

namespace fe {

// How long the update of a row waits for another transaction's lock, and how often it is tried.
inline constexpr std::chrono::seconds kEsperaBloqueo{3};
inline constexpr int kIntentosGuardado = 3;

// Where the store step writes one invoice's code.
struct DestinoCodigo {
    Servicios& servicios;
    const FilaSeleccion& fila;
    const char* canal = nullptr;        // the provider's name, as the journal keeps it
    ReservaFactura* reserva = nullptr;  // the invoice's row lock; null: a transaction of its own
    DiarioCufe* diario = nullptr;       // null: the installation's journal
};

// Stores the provider's code in the invoice row (FACT_ID = the selection's fact_id),
// every value bound. Every channel stores through here, in these steps:
//  1. checks of the code itself;
//  2. the code is appended to the CUFE journal with what the invoice will still owe once it holds
//     it (seguimiento), and flushed to disk; a journal that cannot be written is reported
//     (aviso) and the code still goes to the database;
//  3. the row is updated where it has no CUFE yet, in the invoice's row-lock transaction (its
//     commit releases the lock) or, without one, in a transaction of its own that waits at most
//     kEsperaBloqueo for the row; a lock conflict is tried again, kIntentosGuardado times in all;
//  4. the leftover files of the exchange are removed and the journal entry is dropped, unless
//     attachments are owed: then the entry stays, claimed for this program, and is returned for
//     the run to have them sent and to close it.
// When the update fails because the row stays locked or the connection is lost, the code stays in
// the journal for the next run and db::Error is thrown. A code the database refuses (longer than
// the column, say), an invoice that meanwhile holds another CUFE or no longer exists can never
// take it: the entry is dropped and db::Error is thrown with the code in its text.
std::optional<SeguimientoEnCurso> guardar_codigo(const DestinoCodigo& destino,
                                                 const CodigoProveedor& codigo,
                                                 const Seguimiento& seguimiento = {});

// What became of a journal entry stored again.
enum class DestinoEntrada {
    guardada,   // the invoice now holds the code
    ya_estaba,  // it held that code already
    otro_cufe,  // it holds another CUFE: the entry can never be stored
    no_existe,  // the invoice row is gone
};

// Stores a journal entry in its invoice row, as step 3 above does (in the reservation's
// transaction when one is given), and settles it (saldar_entrada, with INSTALL the installation
// folder) unless the row stayed locked or the invoice holds the code and attachments are still
// owed: that entry stays for its follow-up. The CUFE the row holds is left in cufe_actual. Throws
// db::Error for a row that stays locked, a lost connection, or a code the database refuses (the
// entry is then dropped).
DestinoEntrada guardar_entrada(db::Conexion& norvia, DiarioCufe& diario,
                               const EntradaDiario& entrada, ReservaFactura* reserva,
                               std::string& cufe_actual, const std::string& instalacion);

}  // namespace fe
