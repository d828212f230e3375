#pragma once

#include "services/text/fecha.h"

namespace fe {

// The dates a run selects, both included.
struct RangoFechas {
    Fecha inicial;
    Fecha final;
    bool operator==(const RangoFechas&) const = default;
};

// The date so many days before (or after, with a negative count).
Fecha restar_dias(const Fecha& fecha, int dias);

// An unattended run: from today minus `dias` to today, today read when the run starts.
RangoFechas rango_desatendido(const Fecha& hoy, int dias);

// The window's two date pickers between runs. After a sign-in both show its day and follow the
// calendar: each run ends on its own day and starts on the day of the last run that ended, so
// that the first run after midnight still covers the minutes before it, and the later runs of
// the day show today alone. A date the user picks by hand holds, the other one too, until the
// next sign-in.
class FechasVentana {
public:
    // A sign-in on that day: the range both pickers show.
    RangoFechas ingreso(const Fecha& hoy);
    // The user changed a picker by hand.
    void tocadas() { siguen_calendario_ = false; }
    bool siguen_calendario() const { return siguen_calendario_; }
    // The range of a run that starts today, given what the pickers show.
    RangoFechas envio(const Fecha& hoy, const RangoFechas& en_pantalla) const;
    // A run that started on that day reached its end: the next one starts there.
    void envio_terminado(const Fecha& hoy);

private:
    bool siguen_calendario_ = false;
    Fecha ultimo_envio_;
};

}  // namespace fe
