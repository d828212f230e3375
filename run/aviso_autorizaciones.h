#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run/pendientes/autorizaciones.h"
#include "services/servicios.h"

namespace fe {

// The warning about an authorization running out, in ERRORESFE.TXT through aviso (WIN1252):
// "Autorización <AUTO_NUMERO> del prefijo <PREF>: <what is wrong> (quedan ... números, ... días)".
std::string texto_aviso_autorizacion(const pendientes::EstadoAutorizacion& estado,
                                     const FormatoRegional& regional);

// Each flagged authorization once a day. The day's warnings already given are known from the
// process itself and, after a restart on the same day, from today's lines at the end of
// ERRORESFE.TXT (no state file of its own).
class AvisoAutorizaciones {
public:
    // The warnings of the flagged authorizations that were not given today.
    void revisar(Servicios& servicios, const std::vector<pendientes::EstadoAutorizacion>& estados);

private:
    // Today's warnings that the log's tail holds.
    void leer_log(const std::filesystem::path& log, const std::string& hoy);

    std::string dia_;                   // today, as the log writes it
    std::set<std::string> dados_;       // beginnings of the warnings given today
    std::vector<std::string> del_log_;  // today's warnings found in the log
};

}  // namespace fe
