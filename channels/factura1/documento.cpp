/*
 * Writes an invoice's XML file and returns its content encoded, with the data that identifies the
 * invoice. The blocks must run in this order: the header fills the sums kept in Construccion, and
 * the detail block leaves the lines on the row the later blocks read. The closing Factura tag is
 * written here, after the last block.
 */
#include "channels/factura1/documento.h"

#include "channels/factura1/construccion.h"
#include "channels/factura1/escritor.h"
#include "services/rutas.h"
#include "services/text/base64.h"

namespace fe::factura1 {
namespace {

// The file name is made from database texts: a prefix holding a folder separator would put the
// file elsewhere, so such an invoice is refused.
void validar_prefijo(const std::string& pref, const std::string& numero) {
    // The explicit length 3 keeps the null character in the set; without it the string would end
    // just before it.
    if (pref.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        throw DocumentoNoEnviable(pref, numero,
                                  "el prefijo contiene un separador de carpetas o un car\xE1"
                                  "cter nulo y no puede formar el nombre del archivo");
    }
}

}  // namespace

DocumentoFactura1 construir_documento(ContextoCanal& contexto) {
    Factura factura(contexto);

    DocumentoFactura1 documento;
    documento.pref = factura.pref;
    documento.numero = factura.numero;
    documento.num = factura.num;
    // Checked before the path is formed, so a refused prefix creates no file.
    validar_prefijo(documento.pref, documento.numero);
    documento.archivo = resolver_ruta(contexto.servicios.instalacion() + "\\facturacion\\" +
                                      documento.pref + documento.num + ".XML");

    {
        Escritor escritor(documento.archivo);
        Construccion c(factura, escritor);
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
