/*
 * Works out the dates a run selects, by counting back from today or from the window's last
 * finished run. FechasVentana is set by a sign-in, asked for a range before a run and told when
 * that run ends.
 */
#include "run/rango_fechas.h"

#include <algorithm>
#include <chrono>

namespace fe {

Fecha restar_dias(const Fecha& fecha, int dias) {
    using namespace std::chrono;
    const year_month_day ymd{year{fecha.anio}, month{static_cast<unsigned>(fecha.mes)},
                             day{static_cast<unsigned>(fecha.dia)}};
    // Subtracting on a count of days carries over months and years: 1 March 2024 minus 1 is 29
    // February.
    const year_month_day r{sys_days{ymd} - days{dias}};
    return Fecha{static_cast<int>(r.year()), static_cast<int>(static_cast<unsigned>(r.month())),
                 static_cast<int>(static_cast<unsigned>(r.day()))};
}

RangoFechas rango_desatendido(const Fecha& hoy, int dias) {
    // A negative count is taken as 0, leaving today alone.
    return RangoFechas{restar_dias(hoy, std::max(dias, 0)), hoy};
}

RangoFechas FechasVentana::ingreso(const Fecha& hoy) {
    siguen_calendario_ = true;
    ultimo_envio_ = hoy;
    return RangoFechas{hoy, hoy};
}

RangoFechas FechasVentana::envio(const Fecha& hoy, const RangoFechas& en_pantalla) const {
    if (!siguen_calendario_) {
        return en_pantalla;
    }
    // A clock set back never makes the range start after its end.
    return RangoFechas{std::min(ultimo_envio_, hoy), hoy};
}

void FechasVentana::envio_terminado(const Fecha& hoy) {
    ultimo_envio_ = hoy;
}

}  // namespace fe
