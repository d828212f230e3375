/*
 * Words the counts of a send run as one line of text, for its end, its progress or its status. The
 * functions only format what they are given and keep no state.
 */
#include "run/resumen.h"

namespace fe {

std::string linea_resumen(const ResumenEnvio& r) {
    // terminada is tested first, so a run that an error ended reads as interrupted even if
    // detenida is set.
    const char* fin = !r.terminada ? "interrumpido por un error"
                      : r.detenida ? "detenido"
                                   : "terminado";
    return std::string("Env\u00edo ") + fin + ": " + std::to_string(r.enviadas) + " enviadas, " +
           std::to_string(r.rechazadas) + " rechazadas, " + std::to_string(r.omitidas) +
           " omitidas, " + std::to_string(r.pendientes) + " pendientes";
}

std::string linea_avance(int en_curso, int terminadas, int total) {
    // Plain ASCII, so the bytes are the same in WIN1252 and UTF-8.
    return "Enviando facturas: " + std::to_string(en_curso) + " en curso, " +
           std::to_string(terminadas) + " de " + std::to_string(total) + " terminadas";
}

std::string texto_estado(const ResumenEnvio& r, const Hora& hora, bool con_error) {
    // Pads to two digits: 9 and 5 give "09:05".
    const auto dos = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    const auto cuenta = [](int n, const char* uno, const char* varios) {
        return std::to_string(n) + " " + (n == 1 ? uno : varios);
    };
    std::string texto =
        "\u00faltima ejecuci\u00f3n " + dos(hora.hora) + ":" + dos(hora.minuto) + ": ";
    if (con_error) {
        // After an error only the sent count is shown; pending and failed ones are left out.
        return texto + "interrumpida por un error (" + cuenta(r.enviadas, "enviada", "enviadas") +
               ")";
    }
    texto += cuenta(r.enviadas, "enviada", "enviadas") + ", " +
             cuenta(r.pendientes, "pendiente", "pendientes");
    // Failures appear only when there are some: 1 sent, 0 pending and 0 failed ends in "1 enviada,
    // 0 pendientes".
    if (r.rechazadas > 0) {
        texto += ", " + std::to_string(r.rechazadas) + " con error";
    }
    return texto;
}

}  // namespace fe
