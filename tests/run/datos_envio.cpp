/*
 * Builds INSERT statements as text and touches no database itself. Each function returns complete
 * statements ending in a semicolon and a line break, so callers can join the results into one
 * script. Text values go through literal_sql, while ids and the fields documented as SQL
 * expressions are inserted as they stand.
 */
#include "tests/run/datos_envio.h"

#include "tests/support/bases_prueba.h"

namespace fe::prueba {

std::string sql_cliente(const std::string& nit, bool con_cliente, bool con_sucursal) {
    std::string sql = "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES (" + literal_sql(nit) +
                      ", " + literal_sql("Cliente " + nit) + ");\n";
    // The branch is added only along with the CLIENTES row, so con_sucursal has no effect when
    // con_cliente is false.
    if (con_cliente) {
        sql += "INSERT INTO CLIENTES (TERC_NIT) VALUES (" + literal_sql(nit) + ");\n";
        if (con_sucursal) {
            sql += "INSERT INTO CLIENTE_SUCURSALES (TERC_NIT, CLCU_COD) VALUES (" +
                   literal_sql(nit) + ", '01');\n";
        }
    }
    return sql;
}

std::string sql_factura(const FacturaPrueba& f) {
    // cufe, anulado and trm are spliced in unquoted: NULL stays a real null, and a text value must
    // bring its own quotes, as 'ABC' does.
    return "INSERT INTO FACTURAS (FACT_ID, PTVT_ID, VEND_COD, TERC_NIT, FACT_NUMERO, FACT_FECHA, "
           "PREF_PRE, FACT_CUFE, FACT_ANULADO, FACT_SUCURSAL, FACT_TRM) VALUES (" +
           std::to_string(f.id) + ", 1, 1, " + literal_sql(f.nit) + ", " + literal_sql(f.numero) +
           ", " + literal_sql(f.fecha) + ", " + literal_sql(f.prefijo) + ", " + f.cufe + ", " +
           f.anulado + ", " + literal_sql(f.sucursal) + ", " + f.trm + ");\n";
}

std::string sql_autorizacion(const AutorizacionPrueba& a) {
    // The authorization number is derived from the id, so id 2 gives R2 and distinct ids keep
    // distinct numbers.
    return "INSERT INTO AUTORIZACIONES (AUTO_ID, TIDO_COD, PREF_PRE, AUTO_NUMERO, AUTO_INICIAL, "
           "AUTO_FINAL, AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_VALPREVIA, AUTO_ARCHFE, AUTO_URL) "
           "VALUES (" +
           std::to_string(a.id) + ", 31, " + literal_sql(a.prefijo) + ", " +
           literal_sql("R" + std::to_string(a.id)) + ", " + literal_sql(a.inicial) + ", " +
           literal_sql(a.final_) + ", " + literal_sql(a.tokenemp) + ", " + literal_sql(a.tokenpsw) +
           ", " + literal_sql(a.valprevia) + ", " + literal_sql(a.archfe) + ", " +
           literal_sql(a.url) + ");\n";
}

}  // namespace fe::prueba
