#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

#include "tools/sim/control.h"
#include "tools/sim/factura1.h"
#include "tools/sim/grabacion.h"
#include "tools/sim/respuesta.h"

namespace fe::sim {

// Records each request, picks the service by its path and the scenario from the control, and
// writes the answer, applying the scenarios that concern the transport:
//   redirige  307 to "/redirigido" + the path, which then answers normally
//   lento     the answer waits `demora` seconds
//   gzip      the answer is sent gzip-compressed
//   cortada   the connection is closed halfway through the answer
//   grande    an answer of `tamano` bytes
//   pdf, estado-401, estado-401-binario, estado-422, estado-422-errores, estado-500,
//   error-mensaje, estado-502, estado-502-mensaje   fixed answers
// Everything else is the service's own (see factura1.h, dispapeles.h, plemsi.h).
class Simulador {
  public:
    Simulador(Control base, std::optional<std::filesystem::path> archivo_control,
              std::optional<std::filesystem::path> carpeta_grabacion);

    void atender(const httplib::Request& req, httplib::Response& res);
    // Ends the waits of slow answers, for a prompt stop.
    void parar();

  private:
    Respuesta responder(const std::string& servicio, const Peticion& p);
    void esperar(int segundos);

    Control base_;
    std::optional<std::filesystem::path> archivo_control_;
    Grabacion grabacion_;
    Factura1 factura1_;
    std::mutex mutex_;
    std::condition_variable despertar_;
    bool parado_ = false;
};

// The service a path names: "auth", "factura", "adjunto", "dispapeles", "plemsi", or empty.
std::string servicio_de(const std::string& ruta);

}  // namespace fe::sim
