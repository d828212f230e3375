#pragma once

#include <filesystem>

#include "channels/canal.h"
#include "channels/hka/componente.h"

namespace fe::hka {

// The HKA channel: hands the invoice's text pieces to the provider's library (LibreriaHKA),
// called through the helper envio-fe-hka, reads the result file the component leaves in the
// per-user folder under the program's folder, stores the CUFE and sends the attachments. Its
// messages go to the run's error log (error_envio), the company user and password hidden. An
// invoice whose component fails, crashes or hangs gets an error line and stays pending; the run
// goes on. The attachments an accepted invoice owes are kept in its journal entry until they
// are sent, by this run or the next.
class CanalHka : public Canal {
public:
    // The helper is looked for beside the program unless another path is given.
    CanalHka();
    explicit CanalHka(std::filesystem::path auxiliar);

    void enviar(ContextoCanal& contexto) override;
    // The attachments an earlier run left owed, sent in their order; what went is reported.
    void completar(ContextoCanal& contexto, const EntradaDiario& entrada) override;

    // Time spent in the component's calls since the channel was made.
    const MedidasHka& medidas() const { return medidas_; }

private:
    // The component as the settings and the run bound its calls.
    ComponenteHka componente(const ContextoCanal& contexto);

    std::filesystem::path auxiliar_;
    MedidasHka medidas_;
};

}  // namespace fe::hka
