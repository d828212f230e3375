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
// writes the answer. Scenarios (an unknown name is answered with 500 and its name); a scenario
// that does not concern a service leaves it answering as "acepta":
//
// For every service:
//   acepta          the service's own checks and answers (see factura1.h, dispapeles.h, plemsi.h)
//   redirige        307 to "/redirigido" + the path, which then answers normally
//   redirige-otro-host  307 to the same path under "https://localhost:<port>/redirigido"
//   cufe-nul, cufe-salto, cufe-largo  accepted, the code written raw with a NUL or a CR LF inside,
//                   or 150 characters long (the simulator remembers the code it issued)
//   lento           the answer waits `demora` seconds
// Every answer first waits `latencia` (0 by default), the requests being held at once; the largest
// number held at once is recorded (Grabacion::anotar_simultaneas).
//   gzip            the answer is sent gzip-compressed
//   cortada         the connection is closed halfway through the answer
//   grande          a JSON answer of `tamano` bytes
//   pdf             200 with application/pdf
//   estado-401      401 {"message":...};  estado-401-binario: the same as application/octet-stream
//   estado-422      422 {"message":...,"errors":{...}};  estado-422-errores: only "errors"
//   estado-500      500 plain text;  error-mensaje: 500 {"ErrorMessage":{"string":[...]}}
//   estado-502      502 HTML;  estado-502-mensaje: 502 {"ErrorMessage":{"string":[...]}}
// FACTURA1 sign-in (only when named for it, or these two):
//   auth-rechazada  401;  sin-token: 200 without the token key
// FACTURA1 invoice:
//   existente       "Factura existente ..." with StatusCode "01" and the CUFE;  existente-02: "02"
//   intermitencia   StatusCode "666";  rechazo-99: "99" with a descripcion holding &quot;
//   rechazo-99-sin-descripcion;  error-texto: an error text;  sin-cufe: "00" with an empty cufe
//   sin-blancos     accepted, the keys written without blanks around the colon
// FACTURA1 invoice and attachment:  eco-clave: refused with a text that echoes the password
//   (the invoice's "contrasena"; for the attachment, the password the control expects)
// FACTURA1 attachment:  rechazo: an "Error" text
// DISPAPELES:  rechazo (estadoProceso 0 with descripcionMensaje entries), sin-estado, sin-cufe,
//   con-blanco (accepted, "estadoProceso": 1), sin-fecha (accepted, no FecFac/HorFac markers)
// PLEMSI:  rechazo ("success":false), sin-cufe (no "cude"), con-blanco (201, "success": true),
//   cude-vacio ("success":true with an empty "cude")
class Simulador {
public:
    Simulador(Control base, std::optional<std::filesystem::path> archivo_control,
              std::optional<std::filesystem::path> carpeta_grabacion);

    void atender(const httplib::Request& req, httplib::Response& res);
    // Ends the waits of slow answers, for a prompt stop.
    void parar();
    // The largest number of requests it has held at once.
    int maximo_simultaneas() const;

private:
    Respuesta responder(const std::string& servicio, const Peticion& p);
    void esperar(std::chrono::milliseconds cuanto);
    void empezar();
    void terminar();

    Control base_;
    std::optional<std::filesystem::path> archivo_control_;
    Grabacion grabacion_;
    Factura1 factura1_;
    mutable std::mutex mutex_;
    std::condition_variable despertar_;
    bool parado_ = false;
    int en_curso_ = 0;
    int maximo_ = 0;
};

// The service a path names: "auth", "factura", "adjunto", "dispapeles", "plemsi", or empty.
std::string servicio_de(const std::string& ruta);

}  // namespace fe::sim
