#include "run/guardar.h"

#include <optional>
#include <thread>

#include "channels/comun/codigo_valido.h"
#include "services/db/error.h"
#include "services/db/resultset.h"
#include "services/text/fechas.h"

namespace fe {
namespace {

// The statement is made of fixed fragments: only which columns appear varies, never a value. It
// writes only a row still without a CUFE, so that a code never replaces another one.
std::string sentencia(const CodigoProveedor& codigo, db::Parametros& parametros) {
    std::string sql = "UPDATE FACTURAS SET FACT_CUFE = ?";
    parametros = {db::texto(codigo.cufe)};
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
    return sql + " WHERE FACT_ID = ? AND (FACT_CUFE IS NULL OR FACT_CUFE = '')";
}

// One try of the update: in the reservation's transaction while it holds the lock, else in a
// transaction of its own that waits a while for the row. The rows written.
long actualizar(db::Conexion& norvia, ReservaFactura* reserva, const std::string& sql,
                const db::Parametros& parametros) {
    if (reserva != nullptr && reserva->activa()) {
        const long filas = reserva->transaccion().ejecutar(sql, parametros);
        reserva->transaccion().confirmar();
        return filas;
    }
    db::Transaccion transaccion(norvia, kEsperaBloqueo);
    const long filas = transaccion.ejecutar(sql, parametros);
    transaccion.confirmar();
    return filas;
}

// The update, tried again while another transaction holds something it needs. A transaction of
// its own has waited kEsperaBloqueo each time; the reservation's does not wait, so a pause stands
// in for the wait.
long actualizar_con_reintentos(db::Conexion& norvia, ReservaFactura* reserva,
                               const std::string& fact_id, const CodigoProveedor& codigo) {
    db::Parametros parametros;
    std::string sql = sentencia(codigo, parametros);
    parametros.push_back(db::texto(fact_id));
    for (int intento = 1;; ++intento) {
        const bool sin_espera = reserva != nullptr && reserva->activa();
        try {
            return actualizar(norvia, reserva, sql, parametros);
        } catch (const db::Error& e) {
            if (e.tipo() != db::TipoError::bloqueo || intento >= kIntentosGuardado) {
                throw;
            }
        }
        if (sin_espera) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
}

// FACT_CUFE of the row; nullopt when there is no row.
std::optional<std::string> cufe_de(db::Conexion& norvia, const std::string& fact_id) {
    db::ResultSet fila;
    fila.abrir(norvia, "SELECT FACT_CUFE FROM FACTURAS WHERE FACT_ID = ?", {db::texto(fact_id)});
    if (fila.fin()) {
        return std::nullopt;
    }
    return fila.campo(0).texto();
}

std::string momento(Servicios& servicios) {
    const FechaHora ahora = servicios.reloj.ahora();
    return formatear_fecha(ahora.fecha, servicios.ajustes.regional) + " " +
           formatear_hora(ahora.hora, servicios.ajustes.regional);
}

}  // namespace

DestinoEntrada guardar_entrada(db::Conexion& norvia, DiarioCufe& diario,
                               const EntradaDiario& entrada, ReservaFactura* reserva,
                               std::string& cufe_actual, const std::string& instalacion) {
    long filas = 0;
    try {
        filas = actualizar_con_reintentos(norvia, reserva, entrada.fact_id, entrada.codigo);
    } catch (const db::Error& e) {
        if (e.tipo() == db::TipoError::conversion || e.tipo() == db::TipoError::restriccion) {
            // The database will never take this code: keeping it would stop the invoice for good.
            // The invoice still has no code: its answer file stays.
            saldar_entrada(diario, entrada, instalacion, false);
            throw db::Error(e.tipo(),
                            "No se pudo guardar el CUFE " + entrada.codigo.cufe + ": " + e.what());
        }
        if (e.tipo() == db::TipoError::bloqueo) {
            throw db::Error(
                e.tipo(),
                "Otra transacci\xF3n mantiene bloqueada la factura; el CUFE " +
                    entrada.codigo.cufe +
                    " queda en el diario y se guarda en el pr\xF3ximo env\xEDo: " + e.what());
        }
        throw;
    }
    DestinoEntrada destino = DestinoEntrada::guardada;
    cufe_actual = entrada.codigo.cufe;
    if (filas == 0) {
        const std::optional<std::string> actual = cufe_de(norvia, entrada.fact_id);
        cufe_actual = actual.value_or("");
        destino = !actual                          ? DestinoEntrada::no_existe
                  : *actual == entrada.codigo.cufe ? DestinoEntrada::ya_estaba
                                                   : DestinoEntrada::otro_cufe;
    }
    const bool con_su_codigo =
        destino == DestinoEntrada::guardada || destino == DestinoEntrada::ya_estaba;
    if (reserva != nullptr && con_su_codigo) {
        reserva->marcar_guardada();
    }
    if (!con_su_codigo || !entrada.seguimiento.adeuda()) {
        saldar_entrada(diario, entrada, instalacion, destino != DestinoEntrada::no_existe);
    }
    return destino;
}

std::optional<SeguimientoEnCurso> guardar_codigo(const DestinoCodigo& contexto,
                                                 const CodigoProveedor& codigo,
                                                 const Seguimiento& seguimiento) {
    Servicios& servicios = contexto.servicios;
    const FilaSeleccion& fila = contexto.fila;

    // 1. A code the column cannot hold as it came (a control character, too long) is refused
    //    before it is journaled.
    exigir_codigo_valido(codigo);

    // 2. On disk before the database hears of it.
    const std::string instalacion =
        contexto.diario == nullptr || !seguimiento.vacio() ? servicios.instalacion() : "";
    DiarioCufe diario =
        contexto.diario != nullptr ? *contexto.diario : DiarioCufe(ruta_diario(instalacion));
    // The attachments owed are this program's to send: claimed before any other program can
    // find them in the journal.
    std::optional<ReclamoSeguimiento> reclamo;
    if (seguimiento.adeuda()) {
        reclamo = diario.reclamar(fila.fact_id);
    }
    const EntradaDiario entrada{momento(servicios),
                                fila.fact_id,
                                fila.pref_pre,
                                fila.fact_numero,
                                contexto.canal != nullptr ? contexto.canal : "",
                                codigo,
                                seguimiento};
    try {
        diario.anotar(entrada);
    } catch (const ErrorDiario& e) {
        servicios.avisos.aviso(fila.pref_pre + fila.fact_numero + ": " + e.what() +
                               "; el CUFE se guarda sin esa copia");
    }

    // 3. and 4.
    std::string actual;
    switch (guardar_entrada(servicios.conexiones.compania, diario, entrada, contexto.reserva,
                            actual, instalacion)) {
        case DestinoEntrada::guardada:
        case DestinoEntrada::ya_estaba:
            if (!seguimiento.adeuda()) {
                return std::nullopt;
            }
            return SeguimientoEnCurso(std::move(diario), entrada, instalacion,
                                      reclamo ? std::move(*reclamo) : ReclamoSeguimiento());
        case DestinoEntrada::otro_cufe:
            throw db::Error(db::TipoError::otro, "La factura ya tiene el CUFE " + actual +
                                                     "; no se guard\xF3 el CUFE recibido " +
                                                     codigo.cufe);
        case DestinoEntrada::no_existe:
            throw db::Error(
                db::TipoError::otro,
                "La factura ya no existe; no se guard\xF3 el CUFE recibido " + codigo.cufe);
    }
    return std::nullopt;
}

}  // namespace fe
