#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/db/conexion.h"

namespace fe::report {

// One field of a print layout (a FORMATO_DATOS row). Measures are millimetres from the page's
// top left corner.
struct CampoFormato {
    char seccion = 'E';  // 'E' heading, 'D' a column of the line table, 'P' footer
    std::string campo;   // an impr_factura column; empty for a fixed text (the title)
    std::string titulo;
    double x = 0;
    double y = 0;  // unused for 'D': the rows give it
    double ancho = 40;
    char alinea = 'I';   // 'I' left, 'D' right, 'C' centred
    std::string patron;  // number pattern ("#,##0.00"); empty: the value as it is
    double tamano = 0;   // points; 0: the layout's size
    bool negrita = false;
};

// A line ('L', from (x1, y1) to (x2, y2)) or a rectangle ('R', those corners) of FORMATO_LINEAS.
struct LineaFormato {
    char tipo = 'L';
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double grosor = 0.3;  // millimetres
};

// A print layout of document type 31: its FORMATOS row, its fields in DAFO_LIQUIDA order and its
// lines. A null column takes the schema's default.
struct Formato {
    std::string prefijo;
    double ancho = 216;  // page, millimetres
    double alto = 279;
    double margen_sup = 10;
    double margen_izq = 10;
    double detalle_y = 90;  // top of the first line row
    double alto_linea = 5;
    int max_lineas = 30;  // line rows per page
    std::string fuente = "Helvetica";
    double tamano = 9;  // points
    std::vector<CampoFormato> campos;
    std::vector<LineaFormato> lineas;
};

// Reads the layout of the prefix (bound): FORMATOS, FORMATO_DATOS ordered by DAFO_LIQUIDA and
// FORMATO_LINEAS, each for document type 31. nullopt when FORMATOS has no row for it.
std::optional<Formato> leer_formato(db::Conexion& conexion, const std::string& prefijo);

}  // namespace fe::report
