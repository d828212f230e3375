#include "channels/comun/guardar.h"

#include "channels/comun/codigo_valido.h"

namespace fe {

void guardar_codigo(ContextoCanal& contexto, const CodigoProveedor& codigo) {
    exigir_codigo_valido(codigo);
    // The statement is made of fixed fragments: only which columns appear varies, never a value.
    std::string sql = "UPDATE FACTURAS SET FACT_CUFE = ?";
    db::Parametros parametros = {db::texto(codigo.cufe)};
    if (codigo.fecha_dian) {
        sql += ", FACT_FECHADIAN = ?";
        parametros.push_back(db::texto(*codigo.fecha_dian));
    }
    if (codigo.implica) {
        sql += ", FACT_IMPLICA = 'N'";
    }
    if (codigo.estado) {
        sql += ", FACT_ESTADO = ?";
        parametros.push_back(db::entero(*codigo.estado));
    }
    sql += " WHERE FACT_ID = ?";
    parametros.push_back(db::texto(contexto.fila.fact_id));
    contexto.fdm.Norvia.ejecutar(sql, parametros);
}

}  // namespace fe
