#pragma once

#include <string>

#include "run/pendientes/informe.h"
#include "services/text/regional.h"

namespace fe::pendientes {

enum class Formato { tabla, csv };

// The report as text (UTF-8): an aligned table for a terminal, with a "!" before what is
// flagged, or CSV for a spreadsheet (three blocks, each with its heading row, dates as
// yyyy-mm-dd and amounts with a "." and no grouping).
std::string escribir_informe(const InformePendientes& informe, Formato formato,
                             const FormatoRegional& regional);

// One CSV cell: quoted when it holds a comma, a quote or a line break. A text that a spreadsheet
// would take for a formula (it begins with "=", "+", "-", "@", a tab or a carriage return: a
// customer's name or a provider's message can) gets a "'" in front, so that it is shown and never
// computed; a plain number ("-150.25") stays a number.
std::string celda_csv(const std::string& texto);

// Why no run sends the invoice (UTF-8); empty when its channel does.
std::string texto_motivo(Motivo motivo);
// What is wrong with an authorization, its problems joined by "; " (UTF-8).
std::string texto_problemas(const EstadoAutorizacion& estado);

}  // namespace fe::pendientes
