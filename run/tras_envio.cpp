/*
 * Closes each run: adds its counts to totals kept for the life of the object, tells the observer,
 * and then, if the run was unattended or a metrics file is set, reads the database for
 * authorizations and pending invoices. The metrics are written last, with or without those reads.
 * Read and write failures go to the error log, each kind compared with its own last text so that a
 * repeated one is not logged again.
 */
#include "run/tras_envio.h"

#include <exception>

#include "run/diario.h"
#include "run/metricas.h"
#include "run/pendientes/informe.h"
#include "services/rutas.h"
#include "services/text/codigo.h"

namespace fe {

TrasEnvio::TrasEnvio(Servicios& servicios, ObservadorEnvio* observador)
    : servicios_(servicios), observador_(observador) {}

void TrasEnvio::terminado(const ResumenEnvio& resumen, bool con_error, bool desatendido) {
    const FechaHora ahora = servicios_.reloj.ahora();
    enviadas_ += resumen.enviadas;
    rechazadas_ += resumen.rechazadas;
    // A run that sent nothing keeps the earlier time. Runs sending 3, 0 and 2 leave enviadas_ at
    // 3, 3 and 5, and ultimo_exito_ at the time of the first, the first and the third.
    if (resumen.enviadas > 0) {
        ultimo_exito_ = segundos_unix(ahora);
    }
    if (observador_ != nullptr) {
        observador_->estado(texto_estado(resumen, ahora.hora, con_error));
    }
    const std::string& archivo = servicios_.ajustes.archivo_metricas;
    // Attended and without a metrics file, nobody would use the reads below. The totals are
    // already updated by now.
    if (!desatendido && archivo.empty()) {
        return;
    }

    DatosMetricas datos;
    datos.enviadas = enviadas_;
    datos.rechazadas = rechazadas_;
    datos.ultima_ejecucion = segundos_unix(ahora);
    datos.ultima_correcta = !con_error;
    datos.ultimo_exito = ultimo_exito_;
    // A query on a closed connection would sign in again by itself: after a lost connection the
    // next tick does that, with its own error handling.
    if (servicios_.conexiones.compania.conectada()) {
        try {
            // An empty archivo here implies an unattended run, because of the return above, so
            // desatendido needs no second test. Only the authorizations are read, not the whole
            // report.
            if (archivo.empty()) {
                avisos_.revisar(servicios_, pendientes::revisar_autorizaciones(
                                                servicios_.conexiones.compania, ahora.fecha,
                                                servicios_.ajustes.dias_informe));
            } else {
                pendientes::FuentesInforme fuentes;
                fuentes.hoy = ahora.fecha;
                fuentes.dias_informe = servicios_.ajustes.dias_informe;
                fuentes.dias_pendientes = servicios_.ajustes.dias_pendientes;
                fuentes.regional = servicios_.ajustes.regional;
                fuentes.diario = ruta_diario(servicios_.instalacion());
                const pendientes::InformePendientes informe =
                    pendientes::armar_informe(servicios_.conexiones.compania, fuentes);
                if (desatendido) {
                    avisos_.revisar(servicios_, informe.autorizaciones);
                }
                // Set only once the report is complete: if a read throws, datos keeps its defaults
                // for the database part and the counters are still written.
                datos.con_base = true;
                datos.canales = informe.canales;
                datos.autorizaciones = informe.autorizaciones;
            }
        } catch (const std::exception& e) {
            // The run's own errors are reported where they happen; this is the report's reads,
            // said once until the cause changes, not at every run.
            const std::string fallo =
                std::string("Estado de facturas y autorizaciones: ") + e.what();
            // Not cleared after a good read, so the same text coming back later is not logged
            // again, unlike ultimo_fallo_ in escribir_metricas.
            if (fallo != ultimo_fallo_lectura_) {
                ultimo_fallo_lectura_ = fallo;
                servicios_.avisos.error_envio(fallo);
            }
        }
    }
    if (!archivo.empty()) {
        escribir_metricas(texto_metricas(datos));
    }
}

void TrasEnvio::escribir_metricas(const std::string& contenido) {
    try {
        escribir_atomico(resolver_ruta(servicios_.ajustes.archivo_metricas), contenido);
        // After a good write the same failure counts as new and is logged again.
        ultimo_fallo_.clear();
    } catch (const std::exception& e) {
        // Once, not at every run.
        if (e.what() != ultimo_fallo_) {
            // The text is kept as thrown, since the comparison above is with e.what(); only the
            // logged copy is converted.
            ultimo_fallo_ = e.what();
            servicios_.avisos.error_envio(utf8_a_win1252(e.what()));
        }
    }
}

}  // namespace fe
