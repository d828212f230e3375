#include "channels/factura1/construccion.h"

namespace fe::factura1 {

Construccion::Construccion(ContextoCanal& contexto_, db::ResultSet& impfactura, Escritor& escritor,
                           const DocumentoFactura1& documento)
    : contexto(contexto_),
      CImpfactura(impfactura),
      e(escritor),
      id(contexto_.fila.fact_id),
      pref(documento.pref),
      numero(documento.numero),
      num(documento.num),
      regional_(contexto_.fdm.ajustes().regional) {}

db::ResultSet& Construccion::consulta(std::string_view sql, const db::Parametros& parametros) {
    contexto.CBorrar.abrir(contexto.fdm.Norvia, sql, parametros);
    return contexto.CBorrar;
}

std::string Construccion::texto(std::string_view columna) const {
    return CImpfactura.campo(columna).texto();
}

Monto Construccion::monto(std::string_view columna) const {
    return CImpfactura.campo(columna).monto();
}

LectorColumna Construccion::columnas() const {
    return [this](const std::string& nombre) -> std::optional<Monto> {
        if (!CImpfactura.indice(nombre)) {
            return std::nullopt;
        }
        return CImpfactura.campo(nombre).monto();
    };
}

Cociente Construccion::dividir(Monto numerador, Monto denominador, const std::string& causa) const {
    if (denominador.es_cero()) {
        throw DocumentoNoEnviable(pref, numero, causa);
    }
    return Cociente{numerador, denominador};
}

}  // namespace fe::factura1
