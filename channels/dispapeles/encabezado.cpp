/*
 * Writes the start of the JSON document: account data and credentials, the invoice's
 * identification, the seller, an optional purchase order and the customer. The two blocks share an
 * open structure: escribir_encabezado opens the listaAdquirentes object and escribir_adquirente
 * fills and closes it, so they must run one right after the other. On the way they store c.datos
 * and c.pais for later blocks.
 */
#include "channels/comun/consultas.h"
#include "channels/comun/json.h"
#include "channels/dispapeles/construccion.h"
#include "services/text/blancos.h"

namespace fe::dispapeles {
namespace {

// TERC_NIT of the invoice's point of sale: the third party that stands for its counter sales.
std::string tercero_punto_venta(Construccion& c) {
    return c
        .consulta("SELECT TERC_NIT FROM PUNTO_VENTA WHERE PTVT_ID = ?",
                  {db::entero(c.lineas.campo("PUNTOVTA").entero())})
        .campo("TERC_NIT")
        .texto();
}

}  // namespace

void escribir_encabezado(Construccion& c) {
    EscritorLineas& e = c.e;
    const Autorizacion& a = c.contexto.autorizacion;
    const std::string nit = c.texto("NIT");
    // Read before the lines: each lookup replaces the scratch query's rows.
    const std::string id_empresa = c.configuracion("FACTURAS", "ID EMPRESA DISPAPELES");
    const std::string usuario = c.configuracion("FACTURAS", "USUARIO DISPAPELES");
    // The customer being the point of sale's own third party marks a counter sale, which goes out
    // with aplicafel NO.
    const bool mismo_punto_venta = nit == tercero_punto_venta(c);
    c.datos = leer_datos_factura(c.f);
    const std::string& orden = c.datos.orden_compra;

    e.linea("{");
    e.linea("    \"idEmpresa\": \"", escapar_json(id_empresa), "\",");
    e.linea("    \"usuario\": \"", escapar_json(usuario), "\",");
    e.linea("    \"contrasenia\": \"", escapar_json(a.AUTO_TOKENPSW), "\",");
    e.linea("    \"token\": \"", escapar_json(a.AUTO_TOKENEMP), "\",");
    e.linea("    \"version\": \"21\",");
    e.linea("    \"prefijo\": \"", escapar_json(c.f.pref), "\",");
    e.linea("    \"consecutivo\": ", c.f.num, ",");
    e.linea("    \"fechafacturacion\": \"",
            c.fecha(c.lineas.campo("FECHA")) + "T" + c.hora(c.lineas.campo("HORA")), "\",");
    e.linea("    \"idErp\": \"\",");
    e.linea("    \"CantidadLineas\": ", c.entero("NUMITEMS"), ",");
    e.linea(mismo_punto_venta ? "    \"aplicafel\": \"NO\"," : "    \"aplicafel\": \"SI\",");
    // Quoted although it is an integer; a null seller comes out as "0".
    e.linea("    \"codigovendedor\": \"", c.entero("VENDEDOR"), "\",");
    e.linea("    \"nombrevendedor\": \"", escapar_json(c.texto("NOMVENDEDOR")), "\",");
    // The whole member, closing comma included, depends on the order, so an invoice without one
    // leaves no empty list behind.
    if (!orden.empty()) {
        e.linea("    \"listaOrdenesCompras\": [ {");
        e.linea("    \"ordencompra\": \"", escapar_json(orden), "\"");
        e.linea("    } ],");
    }
    e.linea("    \"listaAdquirentes\": [ {");
}

void escribir_adquirente(Construccion& c) {
    EscritorLineas& e = c.e;
    const std::string nit = c.texto("NIT");
    const Tercero t = leer_tercero(c.f, nit);
    const Lugar l = leer_lugar(c.f, nit);
    c.pais = l.pais;
    // Trimmed once for both uses: it is written bare as a number, and it is compared with "1"
    // below, where a trailing blank would make the comparison fail.
    const std::string tipo_persona(sin_blancos(t.tipo_persona));

    e.linea("      \"tipoPersona\": ",
            c.numero_json(tipo_persona, "el tipo de persona del cliente " + nit), ",");
    e.linea("      \"nombreCompleto\": \"", escapar_html_json(t.nombre), "\",");
    e.linea("      \"tipoIdentificacion\": ",
            c.numero_json(std::string(sin_blancos(t.tipo_id)),
                          "el c\xF3"
                          "digo DIAN del tipo de identificaci\xF3n del cliente " +
                              nit),
            ",");
    e.linea("      \"numeroIdentificacion\": \"", escapar_json(nit), "\",");
    // The check digit accompanies type 1 alone; for other types the member is absent rather than
    // empty.
    if (tipo_persona == "1") {
        e.linea("      \"digitoverificacion\": \"", escapar_json(c.texto("DV")), "\",");
    }
    e.linea("      \"regimen\": 48,");
    e.linea("      \"email\": \"", escapar_json(t.email), "\",");
    e.linea("      \"telefono\": \"", escapar_json(c.texto("TELEFONO")), "\",");
    e.linea("      \"direccion\": \"", escapar_html_json(t.direccion), "\",");
    e.linea("      \"pais\": \"", escapar_json(l.pais), "\",");
    e.linea("      \"paisnombre\": \"", escapar_json(l.nombre_pais), "\",");
    // The department is the first two characters of the city code: 11001 gives 11. An empty or
    // shorter code yields what there is, since substr from position 0 does not throw.
    e.linea("      \"departamento\": \"", escapar_json(l.codigo_ciudad.substr(0, 2)), "\",");
    e.linea("      \"nombreDepartamento\": \"", escapar_json(l.departamento), "\",");
    e.linea("      \"ciudad\": \"", escapar_json(l.codigo_ciudad), "\",");
    e.linea("      \"descripcionCiudad\": \"", escapar_json(l.ciudad), "\",");
    e.linea("      \"codigoPostal\": \"", escapar_json(t.zona_postal), "\",");
    e.linea("      \"envioPorEmailPlataforma\": \"email\",");
    // matriculaMercantil is the last member when present, so the comma after Tipoobligacion
    // depends on it; a comma before the closing brace would not be valid JSON.
    if (t.matricula.empty()) {
        e.linea("      \"Tipoobligacion\": \"", escapar_json(t.resprut), "\"");
    } else {
        e.linea("      \"Tipoobligacion\": \"", escapar_json(t.resprut), "\",");
        e.linea("      \"matriculaMercantil\": \"", escapar_json(t.matricula), "\"");
    }
    e.linea("      } ],");
}

}  // namespace fe::dispapeles
