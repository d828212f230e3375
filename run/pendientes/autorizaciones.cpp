/*
 * Works out, for each prefix, which numbering range is in use, how many numbers and days it has
 * left and which warnings it deserves. TablaAutorizaciones owns the rows and finds them by prefix;
 * its lookups return pointers into those rows, so the table must outlive them.
 * estado_autorizaciones takes the rows of a prefix, picks one with actual, asks tiene_sucesora
 * whether another range can take over, and then fills in the state.
 */
#include "run/pendientes/autorizaciones.h"

#include <chrono>

namespace fe::pendientes {
namespace {

using Problema = EstadoAutorizacion::Problema;

std::chrono::sys_days dia(const Fecha& f) {
    using namespace std::chrono;
    return sys_days{year_month_day{year{f.anio}, month{static_cast<unsigned>(f.mes)},
                                   day{static_cast<unsigned>(f.dia)}}};
}

// The row the prefix's numbering stands in, among its rows with a whole range.
const FilaAutorizacion* actual(const std::vector<const FilaAutorizacion*>& filas,
                               std::optional<long long> ultimo) {
    const FilaAutorizacion* siguiente = nullptr;  // the lowest range above the last number
    const FilaAutorizacion* mayor = nullptr;      // the range that ends highest
    for (const FilaAutorizacion* f : filas) {
        // The comparisons below read both ends of the range, so rows lacking one are passed over
        // first.
        if (!f->rango_completo()) {
            continue;
        }
        if (ultimo && *ultimo >= *f->inicial && *ultimo <= *f->final_) {
            return f;
        }
        // With no last number every whole range is a candidate, and the one that starts lowest
        // wins.
        if ((!ultimo || *f->inicial > *ultimo) &&
            (siguiente == nullptr || *f->inicial < *siguiente->inicial)) {
            siguiente = f;
        }
        if (mayor == nullptr || *f->final_ > *mayor->final_) {
            mayor = f;
        }
    }
    // With ranges 1-100 and 201-300, a last number of 150 gives 201-300 as the next to be used,
    // and 400 gives it too, as the range that ends highest. The result is null only when no row
    // has a whole range.
    return siguiente != nullptr ? siguiente : mayor;
}

bool tiene_sucesora(const std::vector<const FilaAutorizacion*>& filas, const FilaAutorizacion& f,
                    const Fecha& hoy) {
    for (const FilaAutorizacion* otra : filas) {
        // A successor must start above the end of f and not have expired. One that expires today
        // still counts, and so does one without an expiry date.
        if (otra != &f && otra->rango_completo() && *otra->inicial > *f.final_ &&
            (!otra->vence || *otra->vence >= hoy)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The index holds positions in filas_, not pointers, and keeps the rows of a prefix in the order
// they were given.
TablaAutorizaciones::TablaAutorizaciones(std::vector<FilaAutorizacion> filas)
    : filas_(std::move(filas)) {
    for (std::size_t i = 0; i < filas_.size(); ++i) {
        por_prefijo_[filas_[i].prefijo].push_back(i);
    }
}

const FilaAutorizacion* TablaAutorizaciones::cubre(const std::string& prefijo,
                                                   long long numero) const {
    const auto it = por_prefijo_.find(prefijo);
    if (it == por_prefijo_.end()) {
        return nullptr;
    }
    // Both ends belong to the range. Where ranges overlap, the first row in the given order is
    // returned.
    for (const std::size_t i : it->second) {
        const FilaAutorizacion& f = filas_[i];
        if (f.inicial && f.final_ && numero >= *f.inicial && numero <= *f.final_) {
            return &f;
        }
    }
    return nullptr;
}

std::vector<const FilaAutorizacion*> TablaAutorizaciones::del_prefijo(
    const std::string& prefijo) const {
    std::vector<const FilaAutorizacion*> r;
    if (const auto it = por_prefijo_.find(prefijo); it != por_prefijo_.end()) {
        for (const std::size_t i : it->second) {
            r.push_back(&filas_[i]);
        }
    }
    return r;
}

// The result is signed: positive when b is the later date, 0 for the same day. From 28 February to
// 1 March 2024 it is 2, as the leap day counts.
long long dias_entre(const Fecha& a, const Fecha& b) {
    return (dia(b) - dia(a)).count();
}

std::vector<EstadoAutorizacion> estado_autorizaciones(
    const TablaAutorizaciones& tabla,
    const std::map<std::string, std::optional<long long>>& ultimos, const Fecha& hoy) {
    std::vector<EstadoAutorizacion> r;
    for (const auto& [prefijo, ultimo] : ultimos) {
        EstadoAutorizacion e;
        e.prefijo = prefijo;
        const std::vector<const FilaAutorizacion*> filas = tabla.del_prefijo(prefijo);
        if (filas.empty()) {
            e.problemas.push_back(Problema::sin_autorizacion);
            r.push_back(std::move(e));
            continue;
        }
        const FilaAutorizacion* f = actual(filas, ultimo);
        // Rows exist but none has a whole range, so nothing can be calculated; the first row only
        // lends its number to identify the authorization.
        if (f == nullptr) {
            e.numero = filas.front()->numero;
            e.problemas.push_back(Problema::rango_incompleto);
            r.push_back(std::move(e));
            continue;
        }
        e.numero = f->numero;
        e.inicial = f->inicial;
        e.final_ = f->final_;
        e.vence = f->vence;
        e.con_sucesora = tiene_sucesora(filas, *f, hoy);
        // For the range 1-1000, a last number of 950 leaves 50 and one of 1200 leaves 0. No last
        // number, or one below the range, leaves all 1000. ultimo_usado is filled only when the
        // number lies inside the range.
        if (ultimo && *ultimo >= *f->inicial && *ultimo <= *f->final_) {
            e.ultimo_usado = ultimo;
            e.quedan = *f->final_ - *ultimo;
        } else if (ultimo && *ultimo > *f->final_) {
            e.quedan = 0;
        } else {
            e.quedan = *f->final_ - *f->inicial + 1;
        }
        const long long total = *f->final_ - *f->inicial + 1;
        // A successor silences the warnings about few or no numbers, yet quedan keeps its real
        // value.
        if (!e.con_sucesora) {
            if (*e.quedan == 0) {
                e.problemas.push_back(Problema::agotada);
            } else if (*e.quedan * 100 < total * kPorcentajeAviso) {
                e.problemas.push_back(Problema::pocos_numeros);
            }
        }
        // A missing expiry date is reported even when there is a successor, and dias then stays
        // empty.
        if (!f->vence) {
            e.problemas.push_back(Problema::sin_vencimiento);
        } else {
            e.dias = dias_entre(hoy, *f->vence);
            if (!e.con_sucesora) {
                // An authorization that expires today has 0 days left and is not yet expired; from
                // the next day on the count is negative.
                if (*e.dias < 0) {
                    e.problemas.push_back(Problema::vencida);
                } else if (*e.dias < kDiasAviso) {
                    e.problemas.push_back(Problema::pocos_dias);
                }
            }
        }
        r.push_back(std::move(e));
    }
    return r;
}

}  // namespace fe::pendientes
