#pragma once

#include <iostream>

#include "app/cuadros.h"
#include "app/fremesaacc.h"
#include "app/linea_comandos.h"
#include "app/ui_diferida.h"
#include "channels/canal.h"
#include "run/envio.h"
#include "run/http/clientes_http.h"
#include "services/dm.h"
#include "services/reloj.h"

namespace fe {

// Everything the program is made of, created in the order the program needs: the boxes, the data
// module fdm, the window fremesa, the two HTTPS clients and the send run. Needs a QApplication.
class Aplicacion {
public:
    Aplicacion(Argumentos argumentos, Canales canales, std::ostream& salida_error = std::cerr);
    Aplicacion(const Aplicacion&) = delete;
    Aplicacion& operator=(const Aplicacion&) = delete;

    Tfdm& fdm() { return fdm_; }
    Tfremesa& fremesa() { return fremesa_; }

private:
    Cuadros cuadros_;
    UiDiferida ui_;
    Reloj reloj_;
    Tfdm fdm_;
    Tfremesa fremesa_;
    ClientesHttp http_;
    Envio envio_;
};

}  // namespace fe
