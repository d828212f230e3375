#pragma once

#include <filesystem>

#include "channels/canal.h"
#include "channels/hka/componente.h"

namespace fe::hka {

// The HKA channel: hands the invoice's text pieces to the provider's library (LibreriaHKA),
// called through the helper envio-fe-hka, reads the result file the component leaves in the
// per-user folder under the program's folder and stores the CUFE. Its messages go to the run's
// error log (escribe_error). An invoice whose component fails, crashes or hangs gets an error line
// and stays pending; the run goes on.
class CanalHka : public Canal {
public:
    // The helper is looked for beside the program unless another path is given.
    CanalHka();
    explicit CanalHka(std::filesystem::path auxiliar);

    void enviar(ContextoCanal& contexto) override;

    // Time spent in the component's calls since the channel was made.
    const MedidasHka& medidas() const { return medidas_; }

private:
    std::filesystem::path auxiliar_;
    MedidasHka medidas_;
};

}  // namespace fe::hka
