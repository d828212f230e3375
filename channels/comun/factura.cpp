/*
 * Opens one invoice's rows and serves its columns, follow-up queries and divisions to the code
 * that builds documents. The constructor opens the rows before anything else, because the prefix
 * and number are read from the row that leaves current. Follow-up queries run on the context's
 * separate scratch result, so they do not move the invoice's rows.
 */
#include "channels/comun/factura.h"

#include <optional>

#include "services/text/numeros.h"

namespace fe {
namespace {

void abrir_impr_factura(ContextoCanal& contexto, db::ResultSet& lineas) {
    const db::Parametros parametros = {
        db::texto(contexto.fila.fact_id),
        db::texto(contexto.fila.fact_trm != Monto::desde_entero(1) ? "S" : "N")};
    const std::string orden = contexto.servicios.configuracion.valor(
        "FACTURACION", "FACTURAS", "ORDENAR ITEMS POR CODIGO DE ARTICULO");
    if (orden == "STAND") {
        lineas.abrir(contexto.servicios.conexiones.compania,
                     "SELECT * FROM impr_factura(?, ?) ORDER BY BODITEM, STAND, ARTIDES",
                     parametros);
    } else if (orden == "BODEGA") {
        lineas.abrir(contexto.servicios.conexiones.compania,
                     "SELECT * FROM impr_factura(?, ?) ORDER BY BODITEM, ARTIDES", parametros);
    } else {
        lineas.abrir(contexto.servicios.conexiones.compania, "SELECT * FROM impr_factura(?, ?)",
                     parametros);
    }
}

}  // namespace

std::string numero_entero(const std::string& numero) {
    const std::optional<long long> n = a_entero(numero);
    // This plain runtime_error is not a DocumentoNoEnviable, so enviar_documento lets it through
    // instead of marking the invoice as not sendable.
    if (!n) {
        throw std::runtime_error("'" + numero + "' no es un n\xFAmero entero v\xE1lido");
    }
    return texto_entero(*n);
}

// id refers to the context's own string, so the context must outlive this object.
Factura::Factura(ContextoCanal& contexto_) : contexto(contexto_), id(contexto_.fila.fact_id) {
    abrir_impr_factura(contexto, lineas);
    pref = lineas.campo("PREF").texto();
    numero = lineas.campo("NUMERO").texto();
    num = numero_entero(numero);
}

// Each call reuses the same result object: copy out what is needed before calling again, since an
// earlier reference then shows the new query.
db::ResultSet& Factura::consulta(std::string_view sql, const db::Parametros& parametros) {
    contexto.consulta.abrir(contexto.servicios.conexiones.compania, sql, parametros);
    return contexto.consulta;
}

std::string Factura::texto(std::string_view columna) const {
    return lineas.campo(columna).texto();
}

Monto Factura::monto(std::string_view columna) const {
    return lineas.campo(columna).monto();
}

LectorColumna Factura::columnas() const {
    // The reader captures this, so it must not outlive the Factura, and it reads whichever row is
    // current when called.
    return [this](const std::string& nombre) -> std::optional<Monto> {
        if (!lineas.indice(nombre)) {
            return std::nullopt;
        }
        return lineas.campo(nombre).monto();
    };
}

Cociente Factura::dividir(Monto numerador, Monto denominador, const std::string& causa) const {
    if (denominador.es_cero()) {
        throw DocumentoNoEnviable(pref, numero, causa);
    }
    return Cociente{numerador, denominador};
}

}  // namespace fe
