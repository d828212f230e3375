#pragma once

#include <string>

#include "channels/canal.h"
#include "channels/hka/adjuntos.h"
#include "channels/hka/componente.h"

namespace fe::hka {

// The first pass runs without a graphic representation, the second after it; they differ in
// position 7 of the call only: the note's base name, or its name with the extension.
enum class PasadaNotas { primera, segunda };

// Sends the invoice's note files, its NOTAS_DOCUMENTO rows (document type 31) in their order:
// each row that carries a file is written into the attachments folder under its note name and
// sent; position 5 is "1" once the files handled reach the number of note rows; an accepted
// note deletes the file of its name beside the program. A note whose name cannot name a file
// there gets an error line and is neither written nor sent. Error lines name the file and the
// invoice. A file that cannot be written ends the run.
void enviar_notas(ContextoCanal& contexto, const ComponenteHka& componente,
                  const DatosAdjuntos& datos, const std::string& url_adjuntos, PasadaNotas pasada);

}  // namespace fe::hka
