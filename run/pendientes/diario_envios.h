#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>

#include "services/text/fecha.h"
#include "services/text/regional.h"

namespace fe::pendientes {

// What the CUFE journal tells about the sending: the invoices whose code was received and is not
// stored yet, and per channel the moment of the newest code that was stored. The journal marks an
// entry settled by writing over the first byte of its line and keeps it until it cuts the file,
// so the moments are those of the entries it still holds; a settled entry whose date lost its
// first character is taken only when one day of the last `dias` days fits it.
struct LecturaDiario {
    std::unordered_set<std::string> sin_guardar;       // fact_id
    std::map<std::string, FechaHora> ultimo_guardado;  // channel ("FACTURA1", ...) -> moment
    std::optional<std::string> error;                  // the journal could not be read
};

LecturaDiario leer_diario(const std::filesystem::path& archivo, const FormatoRegional& regional,
                          const Fecha& hoy, int dias);

}  // namespace fe::pendientes
