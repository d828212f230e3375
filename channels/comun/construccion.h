#pragma once

#include <string>
#include <string_view>

#include "channels/comun/factura.h"
#include "channels/comun/formas.h"
#include "services/db/resultset.h"
#include "services/text/monto.h"

namespace fe {

// What the blocks of any document share while it is written: the invoice and the value forms.
// Each channel's own state (its writer, what one block reads for a later one) goes in a class of
// its own that derives from this one.
class ConstruccionDocumento : public FormasValor {
public:
    ConstruccionDocumento(Factura& factura, FormatoRegional regional)
        : FormasValor(std::move(regional)),
          f(factura),
          contexto(factura.contexto),
          lineas(factura.lineas),
          id(factura.id) {}

    Factura& f;
    ContextoCanal& contexto;
    db::ResultSet& lineas;
    const std::string& id;  // fact_id of the selection, as text

    db::ResultSet& consulta(std::string_view sql, const db::Parametros& parametros = {}) {
        return f.consulta(sql, parametros);
    }
    std::string texto(std::string_view columna) const { return f.texto(columna); }
    Monto monto(std::string_view columna) const { return f.monto(columna); }
    LectorColumna columnas() const { return f.columnas(); }
    Cociente dividir(Monto numerador, Monto denominador, const std::string& causa) const {
        return f.dividir(numerador, denominador, causa);
    }
};

}  // namespace fe
