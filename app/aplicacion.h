#pragma once

#include <iostream>
#include <memory>
#include <optional>

#include "app/canales_programa.h"
#include "app/cuadros.h"
#include "app/linea_comandos.h"
#include "app/notificador_servicio.h"
#include "app/ui_diferida.h"
#include "app/ventana_envio.h"
#include "channels/canal.h"
#include "http/transporte_http.h"
#include "run/envio.h"
#include "run/tras_envio.h"
#include "services/bucle_esperas.h"
#include "services/reloj.h"
#include "services/servicios.h"

namespace fe {

// Everything the program is made of, created in the order the program needs: the boxes, the
// settings, the company's connections, its configuration and the messages, the window, the loop of
// waits and the HTTPS transport, the channels and the send run. Needs a QApplication.
class Aplicacion {
public:
    // With the program's own channels.
    explicit Aplicacion(Argumentos argumentos, std::ostream& salida_error = std::cerr);
    // With the channels given (tests).
    Aplicacion(Argumentos argumentos, Canales canales, std::ostream& salida_error = std::cerr);
    // With the channels and the clock given (tests that move the time, across midnight say).
    Aplicacion(Argumentos argumentos, Canales canales, const Reloj& reloj,
               std::ostream& salida_error = std::cerr);
    Aplicacion(const Aplicacion&) = delete;
    Aplicacion& operator=(const Aplicacion&) = delete;

    Servicios& servicios() { return servicios_; }
    VentanaEnvio& ventana() { return ventana_; }
    Envio& envio() { return envio_; }

private:
    Aplicacion(Argumentos argumentos, std::optional<Canales> canales, const Reloj* reloj,
               std::ostream& salida_error);

    Cuadros cuadros_;
    UiDiferida ui_;
    Reloj reloj_propio_;
    const Reloj& reloj_;  // reloj_propio_ unless one was given
    Ajustes ajustes_;
    ConexionesCompania conexiones_;
    Configuracion configuracion_;
    Avisos avisos_;
    BucleEsperas esperas_;
    Servicios servicios_;
    VentanaEnvio ventana_;
    TransporteHttp http_;
    std::unique_ptr<CanalesPrograma> propios_;  // null when the channels were given
    Envio envio_;
    NotificadorServicio notificador_;
    TrasEnvio tras_envio_;
};

}  // namespace fe
