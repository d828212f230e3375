#include "run/envio.h"

#include <chrono>
#include <new>
#include <optional>
#include <utility>

#include "run/entrega.h"
#include "run/recuperar_diario.h"
#include "services/db/error.h"
#include "services/db/lecturas_agrupadas.h"

namespace fe {
namespace {

// Pending invoices of the range: no CUFE yet (null or empty; the database ignores trailing
// blanks), not voided, with the customer's row and the customer branch's row present.
constexpr const char* kSeleccion =
    "SELECT f.fact_id, f.pref_pre, f.fact_numero, f.fact_trm FROM facturas f "
    "JOIN clientes c ON c.terc_nit = f.terc_nit "
    "JOIN cliente_sucursales s ON s.terc_nit = f.terc_nit AND s.clcu_cod = f.fact_sucursal "
    "WHERE (f.fact_cufe IS NULL OR f.fact_cufe = '') AND f.fact_anulado = 'N' "
    "AND f.fact_fecha >= ? AND f.fact_fecha <= ?";

// The range bounds are texts in the ERP; they are compared as integers, and a bound (or an invoice
// number) that is not one makes the database refuse the lookup: an error of that invoice.
constexpr const char* kAutorizacion =
    "SELECT AUTO_TOKENEMP, AUTO_TOKENPSW, AUTO_VALPREVIA, AUTO_ARCHFE, AUTO_URL "
    "FROM AUTORIZACIONES WHERE PREF_PRE = ? "
    "AND CAST(? AS BIGINT) BETWEEN CAST(AUTO_INICIAL AS BIGINT) AND CAST(AUTO_FINAL AS BIGINT)";

// The invoice of a journal entry, as the selection gives it.
constexpr const char* kFactura =
    "SELECT fact_id, pref_pre, fact_numero, fact_trm FROM facturas WHERE fact_id = ?";

constexpr const char* kQuedaPendiente = "; la factura queda pendiente";
constexpr const char* kAdjuntosPendientes =
    "; los adjuntos que faltan se env\xED"
    "an en el pr\xF3ximo env\xEDo";

}  // namespace

Envio::Envio(Servicios& servicios, DatosSesion& sesion, Ui& ui, Temporizador& repeticion,
             Canales canales)
    : servicios_(servicios),
      sesion_(sesion),
      ui_(ui),
      repeticion_(repeticion),
      canales_(std::move(canales)) {}

void Envio::ejecutar(const DatosEnvio& datos) {
    servicios_.avisos.empezar_envio();
    sesion_.usuario_actual = datos.usuario;
    repeticion_.apagar();
    resumen_ = ResumenEnvio{};
    for (const auto& [nombre, canal] : canales_) {
        if (canal != nullptr) {
            canal->nueva_ejecucion();
        }
    }

    DiarioCufe diario(ruta_diario(servicios_.instalacion()));
    const Recuperacion recuperacion = recuperar_diario(servicios_, diario);
    resumen_.enviadas = recuperacion.guardadas;
    resumen_.rechazadas = recuperacion.fallidas;
    for (const EntradaDiario& entrada : recuperacion.adeudadas) {
        completar(entrada, diario);
    }

    seleccionar(datos);
    resumen_.pendientes = static_cast<int>(seleccion_.cantidad());
    simultaneos_ = servicios_.ajustes.envios_simultaneos;
    en_curso_ = 0;
    error_ = nullptr;
    // With several invoices in flight their reads share one group for the whole list: a group per
    // invoice would end under the others.
    std::optional<db::LecturasAgrupadas> lecturas;
    if (simultaneos_ > 1) {
        lecturas.emplace(servicios_.conexiones.compania);
    }
    for (seleccion_.primero(); !seleccion_.fin(); seleccion_.siguiente()) {
        if (error_) {
            break;
        }
        if (parada_pedida()) {
            // The rest of the list is passed over: counted, not started.
            resumen_.detenida = true;
            ++resumen_.omitidas;
            continue;
        }
        if (observador_ != nullptr) {
            observador_->avance();
        }
        FilaSeleccion fila{seleccion_.campo(0).texto(), seleccion_.campo(1).texto(),
                           seleccion_.campo(2).texto(), seleccion_.campo(3).monto()};

        if (simultaneos_ == 1) {
            ui_.show_progress("Enviando factura " + fila.pref_pre + fila.fact_numero + " ...");
            ui_.process_messages();
            lanzar_factura(fila, diario);
            esperar_en_curso(0);
            if (error_) {
                break;  // thrown with the invoice still shown
            }
            ui_.hide_progress();
            ui_.process_messages();
        } else {
            lanzar_factura(fila, diario);
            mostrar_avance();
            esperar_en_curso(simultaneos_ - 1);
        }
    }
    esperar_en_curso(0);
    if (simultaneos_ > 1) {
        ui_.hide_progress();
        ui_.process_messages();
    }
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }

    resumen_.terminada = true;
    repeticion_.encender();
}

void Envio::lanzar_factura(const FilaSeleccion& fila, DiarioCufe& diario) {
    ++en_curso_;
    lanzar(tratar(fila, diario), [this](const std::exception_ptr& error) {
        --en_curso_;
        ++resumen_.terminadas;
        if (error && !error_) {
            error_ = error;
        }
        if (simultaneos_ > 1) {
            mostrar_avance();
        }
    });
}

void Envio::esperar_en_curso(int hasta) {
    while (en_curso_ > hasta) {
        servicios_.esperas.girar(std::chrono::milliseconds(50));
        ui_.process_messages();
    }
}

void Envio::mostrar_avance() {
    ui_.show_progress(
        linea_avance(en_curso_, resumen_.terminadas, static_cast<int>(seleccion_.cantidad())));
}

void Envio::seleccionar(const DatosEnvio& datos) {
    seleccion_.abrir(servicios_.conexiones.compania, kSeleccion,
                     {db::fecha(datos.fecha_inicial), db::fecha(datos.fecha_final)});
}

Autorizacion Envio::buscar_autorizacion(const FilaSeleccion& fila) {
    consulta_.abrir(servicios_.conexiones.compania, kAutorizacion,
                    {db::texto(fila.pref_pre), db::texto(fila.fact_numero)});
    // With no row, the cells read as null: five empty texts.
    return Autorizacion{consulta_.campo(0).texto(), consulta_.campo(1).texto(),
                        consulta_.campo(2).texto(), consulta_.campo(3).texto(),
                        consulta_.campo(4).texto()};
}

Canal* Envio::canal_de(const Proveedor* proveedor) const {
    if (proveedor == nullptr) {
        return nullptr;
    }
    const auto it = canales_.find(proveedor->nombre);
    return it != canales_.end() ? it->second : nullptr;
}

// One invoice, from its authorization to its channel's last step. What goes wrong here belongs to
// this invoice, except a lost connection, which ends the run.
Tarea<> Envio::tratar(FilaSeleccion fila, DiarioCufe& diario) {
    const std::string factura = fila.pref_pre + fila.fact_numero;
    // The invoice's reads share one read-only transaction, committed when it is done; its writes
    // (the row lock, the code, the channel's own updates) keep their own transactions.
    const db::LecturasAgrupadas lecturas(servicios_.conexiones.compania);
    Canal* canal = nullptr;
    std::optional<EntradaDiario> adeudada;
    try {
        const Autorizacion autorizacion = buscar_autorizacion(fila);
        const Proveedor* proveedor = proveedor_de(autorizacion);
        canal = canal_de(proveedor);
        // Passed over silently when no channel takes it, or when its provider stopped answering
        // in this run (named once already): the invoice stays pending for the next run.
        if (canal == nullptr || canal->caido(autorizacion)) {
            ++resumen_.omitidas;
            co_return;
        }
        ContextoCanal contexto{fila, autorizacion, sesion_, servicios_, consulta_, &parada_};
        Entrega entrega(servicios_, diario, resumen_);
        adeudada = co_await entrega.entregar(*proveedor, *canal, contexto);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const db::Error& e) {
        if (e.tipo() == db::TipoError::conexion) {
            throw;
        }
        ++resumen_.rechazadas;
        servicios_.avisos.aviso(factura + ": " + e.what() + kQuedaPendiente);
    } catch (const std::exception& e) {
        ++resumen_.rechazadas;
        servicios_.avisos.aviso(factura + ": " + e.what() + kQuedaPendiente);
    }
    if (adeudada) {
        completar(*adeudada, diario);
    } else if (canal != nullptr) {
        avisar_caidas(*canal);
    }
}

// What an invoice that holds its code still owes from an earlier run (its journal entry's
// attachments), handed to its channel. What fails there is that invoice's: reported, the entry
// kept for the next run; a lost connection ends the run.
void Envio::completar(const EntradaDiario& entrada, DiarioCufe& diario) {
    Canal* canal = canal_de(proveedor_llamado(entrada.canal));
    if (canal == nullptr || parada_pedida()) {
        return;
    }
    const std::string factura = entrada.prefijo + entrada.numero;
    const db::LecturasAgrupadas lecturas(servicios_.conexiones.compania);
    try {
        db::ResultSet fila_factura;
        fila_factura.abrir(servicios_.conexiones.compania, kFactura, {db::texto(entrada.fact_id)});
        if (fila_factura.fin()) {
            return;
        }
        const FilaSeleccion fila{fila_factura.campo(0).texto(), fila_factura.campo(1).texto(),
                                 fila_factura.campo(2).texto(), fila_factura.campo(3).monto()};
        const Autorizacion autorizacion = buscar_autorizacion(fila);
        ContextoCanal contexto{fila, autorizacion, sesion_, servicios_, consulta_, &parada_};
        Entrega(servicios_, diario, resumen_).completar(*canal, contexto, entrada);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const db::Error& e) {
        if (e.tipo() == db::TipoError::conexion) {
            throw;
        }
        servicios_.avisos.aviso(factura + ": " + e.what() + kAdjuntosPendientes);
    } catch (const std::exception& e) {
        servicios_.avisos.aviso(factura + ": " + e.what() + kAdjuntosPendientes);
    }
    avisar_caidas(*canal);
}

void Envio::avisar_caidas(Canal& canal) {
    for (const std::string& aviso : canal.nuevas_caidas()) {
        servicios_.avisos.aviso(aviso);
    }
}

}  // namespace fe
