#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "channels/canal.h"
#include "services/text/fecha.h"

namespace fe::pendientes {

// One row of AUTORIZACIONES: its numbering range and expiry, and the five values of the run.
struct FilaAutorizacion {
    std::string prefijo;               // PREF_PRE
    std::string numero;                // AUTO_NUMERO, the resolution's number
    std::optional<long long> inicial;  // AUTO_INICIAL, when it is a whole number
    std::optional<long long> final_;   // AUTO_FINAL, when it is a whole number
    std::optional<Fecha> vence;        // AUTO_VENCE
    Autorizacion valores;

    bool rango_completo() const { return inicial && final_ && *inicial <= *final_; }
};

// The authorizations read once, looked up as the run looks up an invoice's: the first row of the
// prefix, in the order the database gave them, whose range holds the number.
class TablaAutorizaciones {
public:
    explicit TablaAutorizaciones(std::vector<FilaAutorizacion> filas);

    const FilaAutorizacion* cubre(const std::string& prefijo, long long numero) const;
    // The prefix's rows, in the database's order.
    std::vector<const FilaAutorizacion*> del_prefijo(const std::string& prefijo) const;

private:
    std::vector<FilaAutorizacion> filas_;
    std::unordered_map<std::string, std::vector<std::size_t>> por_prefijo_;
};

// Fewer than this share of the range left, or fewer days than this to the expiry, is flagged:
// a company that runs out of numbers cannot invoice.
inline constexpr int kPorcentajeAviso = 10;
inline constexpr int kDiasAviso = 30;

// Where the numbering of a prefix stands.
struct EstadoAutorizacion {
    std::string prefijo;
    std::string numero;  // AUTO_NUMERO; empty when the prefix has no authorization
    std::optional<long long> inicial;
    std::optional<long long> final_;
    std::optional<long long> ultimo_usado;  // the highest invoice number of the range
    std::optional<long long> quedan;        // AUTO_FINAL minus the highest number used
    std::optional<Fecha> vence;
    std::optional<long long> dias;  // days from today to AUTO_VENCE (negative: expired)
    // Another authorization of the prefix takes over after this one: its end is no alarm.
    bool con_sucesora = false;

    enum class Problema {
        ninguno,
        sin_autorizacion,  // no row for the prefix
        rango_incompleto,  // AUTO_INICIAL or AUTO_FINAL missing or not a number
        agotada,           // every number used
        pocos_numeros,     // fewer than kPorcentajeAviso % left
        vencida,           // AUTO_VENCE passed
        pocos_dias,        // fewer than kDiasAviso days left
        sin_vencimiento,   // AUTO_VENCE missing
    };
    std::vector<Problema> problemas;
    bool marcada() const { return !problemas.empty(); }
};

// The state of each prefix's authorization: the one that holds its highest number used, or,
// before the first number or after the last, the one the numbering goes on with.
// ultimos: per prefix, its highest invoice number (nullopt: none yet).
std::vector<EstadoAutorizacion> estado_autorizaciones(
    const TablaAutorizaciones& tabla,
    const std::map<std::string, std::optional<long long>>& ultimos, const Fecha& hoy);

// Days from a to b.
long long dias_entre(const Fecha& a, const Fecha& b);

}  // namespace fe::pendientes
