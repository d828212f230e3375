#include "report/patron.h"

#include <algorithm>

#include "services/text/entero128.h"
#include "services/text/numeros.h"

namespace fe::report {
namespace {

using detalle::agrupar_miles;
using detalle::digitos;
using detalle::Entero128;

bool es_del_numero(char c) {
    return c == '#' || c == '0' || c == ',' || c == '.';
}

}  // namespace

std::string aplicar_patron(Monto valor, std::string_view patron, const FormatoRegional& regional) {
    const std::size_t inicio = patron.find_first_of("#0,.");
    if (inicio == std::string_view::npos) {
        return std::string(patron);
    }
    std::size_t fin = inicio;
    while (fin < patron.size() && es_del_numero(patron[fin])) {
        ++fin;
    }
    const std::string_view cuerpo = patron.substr(inicio, fin - inicio);
    const std::size_t punto = cuerpo.find('.');
    const std::string_view parte_entera = cuerpo.substr(0, punto);
    const std::string_view parte_decimal =
        punto == std::string_view::npos ? std::string_view() : cuerpo.substr(punto + 1);

    int decimales = 0;
    int decimales_fijos = 0;
    for (const char c : parte_decimal) {
        if (c == '0' || c == '#') {
            ++decimales;
            decimales_fijos += c == '0' && decimales_fijos == decimales - 1 ? 1 : 0;
        }
    }
    decimales = std::min(decimales, 4);
    decimales_fijos = std::min(decimales_fijos, decimales);
    int enteros_fijos = 0;
    for (const char c : parte_entera) {
        enteros_fijos += c == '0' ? 1 : 0;
    }

    Entero128 escala = 1;
    for (int i = decimales; i < 4; ++i) {
        escala *= 10;
    }
    const Entero128 v = detalle::dividir_redondeando(valor.diezmilesimas(), escala);
    const bool negativo = v < 0;
    const Entero128 a = negativo ? -v : v;
    Entero128 unidad = 1;
    for (int i = 0; i < decimales; ++i) {
        unidad *= 10;
    }

    std::string entero = digitos(a / unidad);
    if (entero.size() < static_cast<std::size_t>(enteros_fijos)) {
        entero.insert(0, static_cast<std::size_t>(enteros_fijos) - entero.size(), '0');
    }
    std::string fraccion;
    if (decimales > 0) {
        fraccion = digitos(a % unidad);
        fraccion.insert(0, static_cast<std::size_t>(decimales) - fraccion.size(), '0');
        while (fraccion.size() > static_cast<std::size_t>(decimales_fijos) &&
               fraccion.back() == '0') {
            fraccion.pop_back();
        }
    }

    std::string r(patron.substr(0, inicio));
    if (negativo) {
        r += '-';
    }
    r += parte_entera.find(',') != std::string_view::npos
             ? agrupar_miles(entero, regional.separador_miles)
             : entero;
    if (!fraccion.empty()) {
        r += regional.separador_decimal;
        r += fraccion;
    }
    r += patron.substr(fin);
    return r;
}

}  // namespace fe::report
