#include "report/formato.h"

#include "services/db/resultset.h"

namespace fe::report {
namespace {

// A NUMERIC column as a double (measures and sizes, not money); the default when null.
double decimal(const db::Campo& c, double defecto) {
    return c.es_nulo() ? defecto : static_cast<double>(c.monto().diezmilesimas()) / 10000.0;
}

// The first character of a one-letter code; the default when null or empty.
char letra(const db::Campo& c, char defecto) {
    const std::string t = c.texto();
    return t.empty() || t.front() == ' ' ? defecto : t.front();
}

CampoFormato leer_campo(const db::ResultSet& r) {
    CampoFormato c;
    c.seccion = letra(r.campo("DAFO_SECCION"), 'E');
    c.campo = r.campo("DAFO_CAMPO").texto();
    c.titulo = r.campo("DAFO_TITULO").texto();
    c.x = decimal(r.campo("DAFO_X"), 0);
    c.y = decimal(r.campo("DAFO_Y"), 0);
    c.ancho = decimal(r.campo("DAFO_ANCHO"), 40);
    c.alinea = letra(r.campo("DAFO_ALINEA"), 'I');
    c.patron = r.campo("DAFO_FORMATO").texto();
    c.tamano = decimal(r.campo("DAFO_TAMANO"), 0);
    c.negrita = r.campo("DAFO_NEGRITA").texto() == "S";
    return c;
}

LineaFormato leer_linea(const db::ResultSet& r) {
    LineaFormato l;
    l.tipo = letra(r.campo("LIFO_TIPO"), 'L');
    l.x1 = decimal(r.campo("LIFO_X1"), 0);
    l.y1 = decimal(r.campo("LIFO_Y1"), 0);
    l.x2 = decimal(r.campo("LIFO_X2"), 0);
    l.y2 = decimal(r.campo("LIFO_Y2"), 0);
    l.grosor = decimal(r.campo("LIFO_GROSOR"), 0.3);
    return l;
}

}  // namespace

std::optional<Formato> leer_formato(db::Conexion& conexion, const std::string& prefijo) {
    db::ResultSet CFormato;
    CFormato.abrir(conexion, "select * from formatos where tido_cod = 31 and pref_pre = ?",
                   {db::texto(prefijo)});
    if (CFormato.fin()) {
        return std::nullopt;
    }
    Formato f;
    f.prefijo = prefijo;
    f.ancho = decimal(CFormato.campo("FORM_ANCHO"), f.ancho);
    f.alto = decimal(CFormato.campo("FORM_ALTO"), f.alto);
    f.margen_sup = decimal(CFormato.campo("FORM_MARGENSUP"), f.margen_sup);
    f.margen_izq = decimal(CFormato.campo("FORM_MARGENIZQ"), f.margen_izq);
    f.detalle_y = decimal(CFormato.campo("FORM_DETALLEY"), f.detalle_y);
    f.alto_linea = decimal(CFormato.campo("FORM_ALTOLINEA"), f.alto_linea);
    if (!CFormato.campo("FORM_MAXLINEAS").es_nulo()) {
        f.max_lineas = static_cast<int>(CFormato.campo("FORM_MAXLINEAS").entero());
    }
    if (const std::string fuente = CFormato.campo("FORM_FUENTE").texto(); !fuente.empty()) {
        f.fuente = fuente;
    }
    f.tamano = decimal(CFormato.campo("FORM_TAMANO"), f.tamano);

    db::ResultSet CFormdatos;
    CFormdatos.abrir(conexion,
                     "select * from formato_datos where tido_cod = 31 and pref_pre = ? order by "
                     "DAFO_LIQUIDA",
                     {db::texto(prefijo)});
    for (CFormdatos.primero(); !CFormdatos.fin(); CFormdatos.siguiente()) {
        f.campos.push_back(leer_campo(CFormdatos));
    }

    db::ResultSet CFormlineas;
    CFormlineas.abrir(conexion, "select * from formato_lineas where tido_cod = 31 and pref_pre = ?",
                      {db::texto(prefijo)});
    for (CFormlineas.primero(); !CFormlineas.fin(); CFormlineas.siguiente()) {
        f.lineas.push_back(leer_linea(CFormlineas));
    }
    return f;
}

}  // namespace fe::report
