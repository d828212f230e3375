#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "channels/canal.h"
#include "channels/comun/vigia_componente.h"
#include "channels/hka/componente.h"

namespace fe::hka {

// The HKA channel: hands the invoice's text pieces to the provider's library (LibreriaHKA),
// called through the helper envio-fe-hka, reads the result file the component leaves in the
// per-user folder under the program's folder, and once the run stored the CUFE sends the
// attachments. Its messages go to the run's error log (error_envio), the company user and
// password hidden. An
// invoice whose component fails, crashes or hangs gets an error line and stays pending; the run
// goes on. The attachments an accepted invoice owes are kept in its journal entry until they
// are sent, by this run or the next.
class CanalHka : public Canal {
public:
    // The helper is looked for beside the program unless another path is given.
    CanalHka();
    explicit CanalHka(std::filesystem::path auxiliar);

    Tarea<Resultado> enviar(ContextoCanal& contexto) override;
    // The attachments an earlier run left owed, sent in their order; what went is reported.
    void completar(ContextoCanal& contexto, AdjuntosDebidos& debidos) override;

    // Three calls in a row that did not end in time pass over the run's other HKA invoices.
    void nueva_ejecucion() override { vigia_.reiniciar(); }
    bool caido(const Autorizacion&) const override { return vigia_.caido(); }
    std::vector<std::string> nuevas_caidas() override;

    // Time spent in the component's calls since the channel was made.
    const MedidasHka& medidas() const { return medidas_; }

private:
    // The component as the settings and the run bound its calls.
    ComponenteHka componente(const ContextoCanal& contexto);

    std::filesystem::path auxiliar_;
    MedidasHka medidas_;
    VigiaComponente vigia_;
    std::string libreria_;  // the library of the last call, for the message of its time-outs
};

}  // namespace fe::hka
