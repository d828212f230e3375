#pragma once

#include <vector>

#include "run/diario.h"
#include "services/servicios.h"

namespace fe {

// What the journal's replay at the start of a run did.
struct Recuperacion {
    int guardadas = 0;  // codes stored now
    int fallidas = 0;   // codes that could not be stored
    // Entries whose invoice holds their code and still owes attachments: the run has their
    // channels send them.
    std::vector<EntradaDiario> adeudadas;
};

// The first step of a run: every journal entry whose invoice still has no CUFE is stored (the
// code the provider gave is never asked for again), one that its invoice holds already is
// settled (its leftover files removed, the entry dropped) unless it still owes attachments, and
// each outcome worth knowing is reported (aviso) with the invoice's prefix and number. A lost
// connection ends the run (db::Error is thrown); any other failure is reported and its entry
// kept.
Recuperacion recuperar_diario(Servicios& servicios, DiarioCufe& diario);

}  // namespace fe
