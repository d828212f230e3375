/*
 * Warns once a day about each flagged authorization, using the text before the counts as its
 * identity. The first check of a day clears the memory of the previous one and reloads the
 * warnings already in the log's tail. Each later check that day relies on those two collections
 * without reading the file again.
 */
#include "run/aviso_autorizaciones.h"

#include <algorithm>
#include <fstream>

#include "run/pendientes/formato.h"
#include "services/rutas.h"
#include "services/text/codigo.h"
#include "services/text/fechas.h"

namespace fe {
namespace {

// How much of the log's end is searched for today's warnings after a restart: the warnings come
// at the end of the day's first run, so this covers a busy morning of messages.
constexpr std::streamoff kCola = std::streamoff{1} << 20;

// What identifies one authorization's warning, whatever its counts say.
std::string comienzo(const pendientes::EstadoAutorizacion& e) {
    return "Autorizaci\xF3n " + e.numero + " del prefijo " + e.prefijo + ":";
}

}  // namespace

std::string texto_aviso_autorizacion(const pendientes::EstadoAutorizacion& e,
                                     const FormatoRegional& regional) {
    // Only the problem text is converted; the literals here already hold WIN1252 bytes.
    std::string texto = comienzo(e) + " " + utf8_a_win1252(pendientes::texto_problemas(e));
    std::string cifras;
    if (e.quedan) {
        cifras += "quedan " + std::to_string(*e.quedan) + " n\xFAmeros";
        if (e.final_) {
            cifras += " hasta el " + std::to_string(*e.final_);
        }
    }
    if (e.vence && e.dias) {
        // With 5 numbers left up to 1000 and 3 days to go, the result is "quedan 5 números hasta
        // el 1000, vence el <date> (3 días)". The literal is split after \xED because the "a"
        // would otherwise be read as another hexadecimal digit.
        cifras += std::string(cifras.empty() ? "" : ", ") + "vence el " +
                  formatear_fecha(*e.vence, regional) + " (" + std::to_string(*e.dias) +
                  " d\xED"
                  "as)";
    }
    if (!cifras.empty()) {
        texto += " (" + cifras + ")";
    }
    return texto +
           "; sin numeraci\xF3n vigente la compa\xF1\xED"
           "a no puede facturar";
}

void AvisoAutorizaciones::leer_log(const std::filesystem::path& log, const std::string& hoy) {
    std::ifstream archivo(log, std::ios::binary);
    if (!archivo) {
        return;
    }
    archivo.seekg(0, std::ios::end);
    const std::streamoff largo = archivo.tellg();
    const std::streamoff desde = largo > kCola ? largo - kCola : 0;
    archivo.seekg(desde);
    std::string linea;
    if (desde > 0) {
        std::getline(archivo, linea);  // most likely cut
    }
    const std::string fecha = hoy + ",";
    while (std::getline(archivo, linea)) {
        if (linea.rfind(fecha, 0) != 0) {
            continue;
        }
        // date "," time "," message
        const std::size_t coma = linea.find(',', fecha.size());
        // The search starts past the date's comma, so it finds the one after the time. Later
        // commas stay in the message.
        if (coma == std::string::npos) {
            continue;
        }
        std::string mensaje = linea.substr(coma + 1);
        if (mensaje.rfind("Autorizaci\xF3n ", 0) == 0) {
            del_log_.push_back(std::move(mensaje));
        }
    }
}

void AvisoAutorizaciones::revisar(Servicios& servicios,
                                  const std::vector<pendientes::EstadoAutorizacion>& estados) {
    const std::string hoy =
        formatear_fecha(servicios.reloj.ahora().fecha, servicios.ajustes.regional);
    // The day starts out empty, so the first call after a start also loads the log.
    if (hoy != dia_) {
        dia_ = hoy;
        dados_.clear();
        del_log_.clear();
        const std::string instalacion = servicios.instalacion();
        if (!instalacion.empty()) {
            leer_log(resolver_ruta(instalacion + "\\ERRORESFE.TXT"), hoy);
        }
    }
    for (const pendientes::EstadoAutorizacion& e : estados) {
        if (!e.marcada()) {
            continue;
        }
        const std::string c = comienzo(e);
        const bool en_log = std::any_of(del_log_.begin(), del_log_.end(),
                                        [&c](const std::string& m) { return m.rfind(c, 0) == 0; });
        // The insertion comes first and fails for a repeated beginning, so duplicates in one list,
        // or changed counts later that day, give no second warning. The final colon in the
        // beginning keeps prefix "A" from matching "AB".
        if (dados_.insert(c).second && !en_log) {
            servicios.avisos.aviso(texto_aviso_autorizacion(e, servicios.ajustes.regional));
        }
    }
}

}  // namespace fe
