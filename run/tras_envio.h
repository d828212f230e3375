#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run/aviso_autorizaciones.h"
#include "run/observador_envio.h"
#include "run/resumen.h"
#include "services/servicios.h"

namespace fe {

// What follows every run of the program, however it ended: the status line for whoever watches
// the program, the once-a-day warning about authorizations running out (unattended only), and
// the metrics file (registry value ArchivoMetricas).
class TrasEnvio {
public:
    TrasEnvio(Servicios& servicios, ObservadorEnvio* observador);
    TrasEnvio(const TrasEnvio&) = delete;
    TrasEnvio& operator=(const TrasEnvio&) = delete;

    // desatendido: started with the fifth parameter (the warning goes to ERRORESFE.TXT).
    void terminado(const ResumenEnvio& resumen, bool con_error, bool desatendido);

private:
    void escribir_metricas(const std::string& contenido);

    Servicios& servicios_;
    ObservadorEnvio* observador_;
    AvisoAutorizaciones avisos_;
    long long enviadas_ = 0;
    long long rechazadas_ = 0;
    std::optional<std::int64_t> ultimo_exito_;
    std::string ultimo_fallo_;          // of the metrics file, said once until it changes
    std::string ultimo_fallo_lectura_;  // of the database reads after a run, likewise
};

}  // namespace fe
