#pragma once

#include <iostream>
#include <memory>
#include <optional>

#include "app/canales_programa.h"
#include "app/cuadros.h"
#include "app/fremesaacc.h"
#include "app/linea_comandos.h"
#include "app/ui_diferida.h"
#include "channels/canal.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "services/bucle_esperas.h"
#include "services/dm.h"
#include "services/reloj.h"

namespace fe {

// Everything the program is made of, created in the order the program needs: the boxes, the data
// module fdm, the window fremesa, the loop of waits and the HTTPS transport, the channels and the
// send run. Needs a QApplication.
class Aplicacion {
public:
    // With the program's own channels.
    explicit Aplicacion(Argumentos argumentos, std::ostream& salida_error = std::cerr);
    // With the channels given (tests).
    Aplicacion(Argumentos argumentos, Canales canales, std::ostream& salida_error = std::cerr);
    Aplicacion(const Aplicacion&) = delete;
    Aplicacion& operator=(const Aplicacion&) = delete;

    Tfdm& fdm() { return fdm_; }
    Tfremesa& fremesa() { return fremesa_; }
    Envio& envio() { return envio_; }

private:
    Aplicacion(Argumentos argumentos, std::optional<Canales> canales, std::ostream& salida_error);

    Cuadros cuadros_;
    UiDiferida ui_;
    Reloj reloj_;
    Tfdm fdm_;
    Tfremesa fremesa_;
    BucleEsperas esperas_;
    TransporteHttp http_;
    std::unique_ptr<CanalesPrograma> propios_;  // null when the channels were given
    Envio envio_;
};

}  // namespace fe
