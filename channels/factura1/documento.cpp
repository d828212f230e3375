#include "channels/factura1/documento.h"

#include <optional>
#include <stdexcept>

#include "channels/factura1/construccion.h"
#include "channels/factura1/escritor.h"
#include "services/rutas.h"
#include "services/text/base64.h"
#include "services/text/numeros.h"

namespace fe::factura1 {
namespace {

// The invoice's rows, in the order the configuration asks for; the order is the order of the
// "Det" elements.
void abrir_impr_factura(ContextoCanal& contexto, db::ResultSet& CImpfactura) {
    const db::Parametros parametros = {
        db::texto(contexto.fila.fact_id),
        db::texto(contexto.fila.fact_trm != Monto::desde_entero(1) ? "S" : "N")};
    const std::string orden = contexto.fdm.configuracion("FACTURACION", "FACTURAS",
                                                         "ORDENAR ITEMS POR CODIGO DE ARTICULO");
    if (orden == "STAND") {
        CImpfactura.abrir(contexto.fdm.Norvia,
                          "SELECT * FROM impr_factura(?, ?) ORDER BY BODITEM, STAND, ARTIDES",
                          parametros);
    } else if (orden == "BODEGA") {
        CImpfactura.abrir(contexto.fdm.Norvia,
                          "SELECT * FROM impr_factura(?, ?) ORDER BY BODITEM, ARTIDES", parametros);
    } else {
        CImpfactura.abrir(contexto.fdm.Norvia, "SELECT * FROM impr_factura(?, ?)", parametros);
    }
}

// NUMERO as a whole number without leading zeros; anything else ends the run.
std::string numero_entero(const std::string& numero) {
    const std::optional<long long> n = a_entero(numero);
    if (!n) {
        throw std::runtime_error("'" + numero + "' no es un n\xFAmero entero v\xE1lido");
    }
    return texto_entero(*n);
}

// The file name is made from database texts: a prefix holding a folder separator would put the
// file elsewhere, so such an invoice is refused.
void validar_prefijo(const std::string& pref, const std::string& numero) {
    if (pref.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        throw DocumentoNoEnviable(pref, numero,
                                  "el prefijo contiene un separador de carpetas o un car\xE1"
                                  "cter nulo y no puede formar el nombre del archivo");
    }
}

}  // namespace

DocumentoFactura1 construir_documento(ContextoCanal& contexto) {
    contexto.campos.proveedor = "FACTURA1";
    db::ResultSet CImpfactura;
    abrir_impr_factura(contexto, CImpfactura);

    DocumentoFactura1 documento;
    documento.pref = CImpfactura.campo("PREF").texto();
    documento.numero = CImpfactura.campo("NUMERO").texto();
    documento.num = numero_entero(documento.numero);
    validar_prefijo(documento.pref, documento.numero);
    documento.archivo = resolver_ruta(contexto.fdm.diraplicacion() + "\\facturacion\\" +
                                      documento.pref + documento.num + ".XML");

    {
        Escritor escritor(documento.archivo);
        Construccion c(contexto, CImpfactura, escritor, documento);
        escribir_encabezado(c);
        escribir_detalle(c);
        escribir_impuestos(c);
        escribir_descuentos(c);
        escribir_cargos(c);
        escritor.linea("\t    </Factura>");
        escritor.cerrar();
        documento.base64 = base64(escritor.contenido());
    }
    return documento;
}

}  // namespace fe::factura1
