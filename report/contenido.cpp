#include "report/contenido.h"

#include "report/patron.h"
#include "services/text/fechas.h"
#include "services/text/numeros.h"

namespace fe::report {
namespace {

// A column's value as the layout shows it: numbers through the field's pattern (their plain
// text without one), dates and times in the regional formats, texts as they are.
std::string valor(const CampoFormato& campo, const db::ResultSet& filas,
                  const FormatoRegional& regional) {
    if (!filas.indice(campo.campo)) {
        return "";
    }
    const db::Campo c = filas.campo(campo.campo);
    if (c.es_nulo()) {
        return "";
    }
    switch (c.columna().tipo) {
        case db::TipoColumna::entero:
        case db::TipoColumna::escalado:
        case db::TipoColumna::flotante:
            return campo.patron.empty() ? texto_plano(c.monto(), regional)
                                        : aplicar_patron(c.monto(), campo.patron, regional);
        case db::TipoColumna::fecha:
            return formatear_fecha(c.fecha(), regional);
        case db::TipoColumna::hora:
            return formatear_hora(c.hora(), regional);
        default:
            return c.texto();
    }
}

}  // namespace

std::string texto_campo(const CampoFormato& campo, const db::ResultSet& filas,
                        const FormatoRegional& regional) {
    if (campo.campo.empty()) {
        return campo.titulo;
    }
    std::string v = valor(campo, filas, regional);
    if (campo.seccion == 'D' || campo.titulo.empty()) {
        return v;
    }
    return campo.titulo + ": " + v;
}

ContenidoFactura leer_contenido(const Formato& formato, db::ResultSet& filas,
                                const FormatoRegional& regional) {
    ContenidoFactura c;
    const std::size_t n = formato.campos.size();
    c.fijos.resize(n);
    filas.primero();
    for (std::size_t i = 0; i < n; ++i) {
        if (formato.campos[i].seccion != 'D') {
            c.fijos[i] = texto_campo(formato.campos[i], filas, regional);
        }
    }
    for (; !filas.fin(); filas.siguiente()) {
        std::vector<std::string>& fila = c.filas.emplace_back(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (formato.campos[i].seccion == 'D') {
                fila[i] = texto_campo(formato.campos[i], filas, regional);
            }
        }
    }
    filas.primero();
    return c;
}

}  // namespace fe::report
