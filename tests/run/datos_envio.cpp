#include "tests/run/datos_envio.h"

namespace fe::prueba {
namespace {

std::string lit(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        r += c;
        if (c == '\'') {
            r += '\'';
        }
    }
    return r + "'";
}

}  // namespace

std::string sql_cliente(const std::string& nit, bool con_cliente, bool con_sucursal) {
    std::string sql = "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES (" + lit(nit) + ", " +
                      lit("Cliente " + nit) + ");\n";
    if (con_cliente) {
        sql += "INSERT INTO CLIENTES (TERC_NIT) VALUES (" + lit(nit) + ");\n";
        if (con_sucursal) {
            sql += "INSERT INTO CLIENTE_SUCURSALES (TERC_NIT, CLCU_COD) VALUES (" + lit(nit) +
                   ", '01');\n";
        }
    }
    return sql;
}

std::string sql_factura(const FacturaPrueba& f) {
    return "INSERT INTO FACTURAS (FACT_ID, PTVT_ID, VEND_COD, TERC_NIT, FACT_NUMERO, FACT_FECHA, "
           "PREF_PRE, FACT_CUFE, FACT_ANULADO, FACT_SUCURSAL, FACT_TRM) VALUES (" +
           std::to_string(f.id) + ", 1, 1, " + lit(f.nit) + ", " + lit(f.numero) + ", " +
           lit(f.fecha) + ", " + lit(f.prefijo) + ", " + f.cufe + ", " + f.anulado + ", " +
           lit(f.sucursal) + ", " + f.trm + ");\n";
}

std::string sql_autorizacion(const AutorizacionPrueba& a) {
    return "INSERT INTO AUTORIZACIONES (AUTO_ID, TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, "
           "AUTO_FINAL, AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_VALPREVIA, AUTO_ARCHFE, AUTO_URL) "
           "VALUES (" +
           std::to_string(a.id) + ", 31, " + lit(a.prefijo) + ", " +
           lit("R" + std::to_string(a.id)) + ", " + lit(a.inicial) + ", " + lit(a.final_) + ", " +
           lit(a.tokenemp) + ", " + lit(a.tokenpsw) + ", " + lit(a.valprevia) + ", " +
           lit(a.archfe) + ", " + lit(a.url) + ");\n";
}

}  // namespace fe::prueba
