#pragma once

#include <string>

#include "services/text/fecha.h"

namespace fe {

// What one send run did, for the summary line of an unattended run.
struct ResumenEnvio {
    int enviadas = 0;        // invoices whose code was stored (journal recoveries included)
    int rechazadas = 0;      // invoices tried that failed: refused, reported, or an invoice error
    int omitidas = 0;        // passed over: no channel takes them, another sender holds them, their
                             // provider stopped answering, or the run was asked to stop
    int pendientes = 0;      // invoices of the selection still without a CUFE at the end
    bool terminada = false;  // the run reached the end of its list or was stopped on request
    bool detenida = false;   // stopped on request before the end of its list
    int terminadas = 0;      // invoices of the selection whose turn came and ended

    // Nothing that was tried failed.
    bool sin_fallos() const { return rechazadas == 0; }
};

// The one line that `--once` prints (UTF-8, without the line end).
std::string linea_resumen(const ResumenEnvio& resumen);
// The progress line while several invoices are in flight (WIN1252, as the window shows it): how
// many wait for their provider and how many of the selection have ended.
std::string linea_avance(int en_curso, int terminadas, int total);

// What a service manager shows of the last run (UTF-8): "última ejecución 10:42: 12 enviadas,
// 1 pendiente", or that an error ended it. hora: when it ended.
std::string texto_estado(const ResumenEnvio& resumen, const Hora& hora, bool con_error);

}  // namespace fe
