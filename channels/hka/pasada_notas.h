#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/hka/adjuntos.h"
#include "channels/hka/componente.h"
#include "channels/resultado.h"

namespace fe::hka {

// The first pass runs without a graphic representation, the second after it; they differ in
// position 7 of the call only: the note's base name, or its name with the extension.
enum class PasadaNotas { primera, segunda };

// Sends the invoice's note files that it still owes, its NOTAS_DOCUMENTO rows (document type 31)
// in their order: the k-th row that carries a file is the note file of mark primera_marca + k - 1
// in the follow-up; one already sent (or not owed) is passed over but still counted. Each note
// sent is written into the attachments folder under its note name; position 5 is "1" once the
// files handled reach the number of note rows; an accepted note deletes the file of its name
// beside the program. A note whose name cannot name a file there gets an error line and is
// neither written nor sent. Error lines name the file and the invoice. Each note whose call came
// to an end is marked done, and its name added to `enviados` when the component took it. Stops,
// leaving the rest owed, before a call the component must not get (a stop, a component that
// stopped answering) and after a call that never ran or was cut; returns false then. A file
// that cannot be written ends the run.
bool enviar_notas(ContextoCanal& contexto, const ComponenteHka& componente,
                  const DatosAdjuntos& datos, const std::string& url_adjuntos, PasadaNotas pasada,
                  AdjuntosDebidos& seguimiento, std::size_t primera_marca,
                  std::vector<std::string>& enviados);

}  // namespace fe::hka
