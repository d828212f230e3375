#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "channels/canal.h"
#include "channels/comun/sumas_tarifa.h"
#include "services/db/resultset.h"
#include "services/tarea.h"
#include "services/text/monto.h"

namespace fe {

// The invoice cannot be written correctly (a value it must divide by is zero, a name it would
// use as a file name is unsafe). The channel does not send it and its result names the invoice by
// prefix and number; it stays pending and the run goes on.
class DocumentoNoEnviable : public std::runtime_error {
public:
    DocumentoNoEnviable(std::string pref, std::string numero, const std::string& causa)
        : std::runtime_error(causa), pref(std::move(pref)), numero(std::move(numero)) {}
    std::string pref;
    std::string numero;
};

// The invoice of the context as impr_factura gives it (one row per line, the invoice's columns
// repeated), in the order the configuration asks for, and what every document reads of it.
class Factura {
public:
    // Opens impr_factura with the selection's fact_id and "S" when fact_trm differs from 1 ("N"
    // otherwise), ordered by ("FACTURACION", "FACTURAS", "ORDENAR ITEMS POR CODIGO DE ARTICULO"):
    // "STAND" by BODITEM, STAND, ARTIDES; "BODEGA" by BODITEM, ARTIDES; otherwise as the procedure
    // gives them. The result stays on its first row. A NUMERO that is not an integer is thrown and
    // ends the run, as any database error.
    explicit Factura(ContextoCanal& contexto);
    Factura(const Factura&) = delete;
    Factura& operator=(const Factura&) = delete;

    ContextoCanal& contexto;
    db::ResultSet lineas;   // the invoice's impr_factura rows
    const std::string& id;  // fact_id of the selection, as text
    std::string pref;       // PREF
    std::string numero;     // NUMERO as read
    std::string num;        // NUMERO as a whole number without leading zeros

    // Opens one small query on the scratch query `consulta` (closing the one before) and returns
    // it.
    db::ResultSet& consulta(std::string_view sql, const db::Parametros& parametros = {});

    // Columns of the current impr_factura row.
    std::string texto(std::string_view columna) const;
    Monto monto(std::string_view columna) const;
    LectorColumna columnas() const;

    // numerador / denominador, or DocumentoNoEnviable naming the cause when the divisor is 0: the
    // document cannot carry a correct value, so the invoice is not sent.
    Cociente dividir(Monto numerador, Monto denominador, const std::string& causa) const;
};

// Builds the invoice's document with construir(contexto), at once and whole (the database is read
// before the first wait), and returns what the task enviar(documento) makes of it. One that cannot
// be written correctly is not sent: NoEnviable, with its prefix and number; it stays pending. Any
// other error is not caught.
template <class Construir, class Enviar>
Tarea<Resultado> enviar_documento(ContextoCanal& contexto, Construir construir, Enviar enviar) {
    std::optional<decltype(construir(contexto))> documento;
    try {
        documento.emplace(construir(contexto));
    } catch (const DocumentoNoEnviable& e) {
        documento.reset();
        co_return Resultado{NoEnviable{e.pref + e.numero + ": " + e.what()}, std::nullopt, nullptr};
    }
    co_return co_await enviar(*documento);
}

// NUMERO as a whole number without leading zeros ("007" gives "7"). Throws std::runtime_error
// naming the text when it is not an integer.
std::string numero_entero(const std::string& numero);

}  // namespace fe
