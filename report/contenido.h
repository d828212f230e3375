#pragma once

#include <string>
#include <vector>

#include "report/formato.h"
#include "services/db/resultset.h"
#include "services/text/regional.h"

namespace fe::report {

// The texts a layout prints for an invoice (WIN1252), by the index of the field in
// Formato::campos: the heading and footer fields from the first print row, the line-table
// fields once per print row.
struct ContenidoFactura {
    std::vector<std::string> fijos;               // 'E' and 'P' fields; empty for 'D'
    std::vector<std::vector<std::string>> filas;  // one per print row; 'D' fields only
};

// A field's text: its title for a field without column, the column's value for a field in the
// line table (the title heads the column), "title: value" for the others (the value alone
// when there is no title). A column the print rows lack gives an empty value.
std::string texto_campo(const CampoFormato& campo, const db::ResultSet& filas,
                        const FormatoRegional& regional);

// Every text of the layout, walking the print rows (impr_factura) from the first.
ContenidoFactura leer_contenido(const Formato& formato, db::ResultSet& filas,
                                const FormatoRegional& regional);

}  // namespace fe::report
