/*
 * Gathers what the invoice call needs and lays it out by position. One reader takes the invoice's
 * identity and the customer's e-mail, another collects the text pieces computed by a database
 * procedure, and a flag announces the attachments to come. The functions do not call each other:
 * the caller passes their results to the one that builds the argument list.
 */
#include "channels/hka/llamada_factura.h"

#include <optional>
#include <stdexcept>

#include "channels/hka/adjuntos.h"
#include "services/text/numeros.h"

namespace fe::hka {

EncabezadoHka leer_encabezado(ContextoCanal& contexto) {
    // The print row gets a result set of its own because the scratch query in contexto is opened
    // for the customer further down.
    db::ResultSet lineas;
    // Only the invoice-level columns are read, and they repeat on every row.
    lineas.abrir(contexto.servicios.conexiones.compania,
                 "SELECT FIRST 1 PREF, NUMERO, VENDEDOR, NIT FROM impr_factura(?, ?)",
                 {db::texto(contexto.fila.fact_id),
                  db::texto(contexto.fila.fact_trm != Monto::desde_entero(1) ? "S" : "N")});
    EncabezadoHka e;
    e.PREF = lineas.campo("PREF").texto();
    e.NUMERO = lineas.campo("NUMERO").texto();
    e.VENDEDOR = lineas.campo("VENDEDOR").texto();
    e.NIT = lineas.campo("NIT").texto();

    // "00045" is read as 45 and written back as "45"; "45A" throws here, before the customer is
    // looked up.
    const std::optional<long long> numero = a_entero(e.NUMERO);
    if (!numero) {
        throw std::runtime_error("'" + e.NUMERO + "' no es un n\xFAmero entero v\xE1lido");
    }
    e.NUM = texto_entero(*numero);

    contexto.consulta.abrir(contexto.servicios.conexiones.compania,
                            "SELECT TERC_EMAILFE FROM TERCEROS WHERE TERC_NIT = ?",
                            {db::texto(e.NIT)});
    e.email = contexto.consulta.campo(0).texto();
    return e;
}

PiezasHka leer_piezas(ContextoCanal& contexto) {
    db::ResultSet filas;
    filas.abrir(
        contexto.servicios.conexiones.compania, "SELECT * FROM cadena_factelectronica22(?, ?, ?)",
        {db::entero(31), db::texto(contexto.fila.pref_pre), db::texto(contexto.fila.fact_numero)});
    PiezasHka p;
    // The parts are joined with nothing between them: rows "a" and "b" give "ab".
    for (filas.primero(); !filas.fin(); filas.siguiente()) {
        p.detalle += filas.campo("CADDETALLE").texto();
    }
    if (filas.cantidad() == 0) {
        return p;
    }
    // The loop ends past the last row, so the cursor has to go back to a row before the columns
    // are read.
    filas.ultimo();
    const auto columna = [&filas](const char* nombre) { return filas.campo(nombre).texto(); };
    p.CADCLIENTE = columna("CADCLIENTE");
    p.CADENCABEZA = columna("CADENCABEZA");
    p.CADANTICIPO = columna("CADANTICIPO");
    p.CADAUTORIZADO = columna("CADAUTORIZADO");
    p.CADIMPTOS = columna("CADIMPTOS");
    p.CADENTREGA = columna("CADENTREGA");
    p.CADDESCUENTO = columna("CADDESCUENTO");
    p.CADCONDPAGO = columna("CADCONDPAGO");
    p.CADPAGO = columna("CADPAGO");
    p.CADTRM = columna("CADTRM");
    p.CADORDEN = columna("CADORDEN");
    p.CADEXTRA = columna("CADEXTRA");
    return p;
}

std::string bandera_adjuntos(Servicios& servicios, long archivos_notas) {
    const bool notas = notas_activadas(servicios) && archivos_notas > 0;
    // This key is tested first and outweighs the notes: with it on, the result is "11" even
    // without note files. With it off and the note keys on, three files give "1" and none gives
    // "0".
    if (clave_activada(servicios, kGenerarRepresentacion)) {
        return "11";
    }
    return notas ? "1" : "0";
}

std::vector<std::string> argumentos_EnviarCustom(const std::string& url_servicio,
                                                 const Autorizacion& autorizacion,
                                                 const PiezasHka& p, const std::string& bandera,
                                                 const std::string& archivo_resultado) {
    // All the values are strings, so swapping two still compiles but hands the component the wrong
    // text. Empty pieces keep their separators: three empty ones in the sixth position give
    // "%%%%".
    return {
        url_servicio,
        autorizacion.AUTO_TOKENEMP,
        autorizacion.AUTO_TOKENPSW,
        p.CADCLIENTE,
        p.CADENCABEZA,
        p.CADANTICIPO + "%%" + p.CADAUTORIZADO + "%%" + p.CADDESCUENTO,
        p.CADCONDPAGO,
        p.CADENTREGA,
        p.CADIMPTOS,
        p.CADPAGO + "%%" + p.CADORDEN,
        p.CADTRM,
        p.CADEXTRA,
        p.detalle,
        bandera,
        "%%%%%",
        archivo_resultado,
    };
}

}  // namespace fe::hka
