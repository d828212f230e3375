#pragma once

#include <string>

namespace fe::prueba {

// SQL text for isql that adds the rows a run reads, for tests that state their own invoices.
// Values are test literals.

// A customer: its TERCEROS row, and unless told otherwise its CLIENTES row and its branch "01".
std::string sql_cliente(const std::string& nit, bool con_cliente = true, bool con_sucursal = true);

struct FacturaPrueba {
    int id = 0;
    std::string prefijo;
    std::string numero;
    std::string fecha;  // yyyy-mm-dd
    std::string nit = "C-RUN";
    std::string cufe = "NULL";    // an SQL expression: NULL, '' or 'ABC'
    std::string anulado = "'N'";  // an SQL expression
    std::string sucursal = "01";
    std::string trm = "1";
};
std::string sql_factura(const FacturaPrueba& f);

struct AutorizacionPrueba {
    int id = 0;
    std::string prefijo;
    std::string inicial = "1";
    std::string final_ = "1000";
    std::string tokenemp;
    std::string tokenpsw;
    std::string valprevia = "N";
    std::string archfe;
    std::string url;
};
std::string sql_autorizacion(const AutorizacionPrueba& a);

}  // namespace fe::prueba
