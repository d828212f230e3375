#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/pendientes/informe.h"
#include "services/text/fecha.h"

namespace fe {

// What the metrics file holds after a run. Times are Unix seconds.
struct DatosMetricas {
    long long enviadas = 0;    // codes stored since the program started
    long long rechazadas = 0;  // invoices tried that failed since the program started
    std::int64_t ultima_ejecucion = 0;
    bool ultima_correcta = true;               // the last run was not ended by an error
    std::optional<std::int64_t> ultimo_exito;  // the last run that stored a code
    bool con_base = false;  // the database part below was read (not after a lost connection)
    std::vector<pendientes::ResumenCanal> canales;
    std::vector<pendientes::EstadoAutorizacion> autorizaciones;
};

// The Prometheus text format (names "envio_fe_...", HELP and TYPE lines, label values escaped
// and in UTF-8), as node_exporter's textfile collector reads it.
std::string texto_metricas(const DatosMetricas& datos);

// Replaces the file so that a reader sees the old content or the new, never part of one: a
// temporary file in the same folder, written, flushed to disk and renamed over it. Throws
// std::runtime_error (Spanish, UTF-8) naming the file and the cause.
void escribir_atomico(const std::filesystem::path& archivo, const std::string& contenido);

// A local date and time as Unix seconds.
std::int64_t segundos_unix(const FechaHora& momento);

}  // namespace fe
