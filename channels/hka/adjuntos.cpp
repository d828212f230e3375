#include "channels/hka/adjuntos.h"

namespace fe::hka {

void enviar_adjuntos(ContextoCanal&, const ComponenteHka&, const DatosAdjuntos&) {
    // No attachment is sent yet: the graphic representation and the note files come later.
}

}  // namespace fe::hka
