#include "run/envio.h"

#include <new>
#include <optional>

#include "channels/comun/guardar.h"
#include "channels/comun/reserva.h"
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

Proveedor proveedor_de(const std::string& nombre) {
    for (const Proveedor p :
         {Proveedor::hka, Proveedor::factura1, Proveedor::dispapeles, Proveedor::plemsi}) {
        if (nombre == nombre_proveedor(p)) {
            return p;
        }
    }
    return Proveedor::ninguno;
}

}  // namespace

Envio::Envio(Servicios& servicios, DatosSesion& sesion, Ui& ui, Temporizador& repeticion,
             Canales canales, VigiaTransporte* vigia)
    : servicios_(servicios),
      sesion_(sesion),
      ui_(ui),
      repeticion_(repeticion),
      canales_(canales),
      vigia_(vigia) {}

void Envio::ejecutar(const DatosEnvio& datos) {
    servicios_.avisos.empezar_envio();
    sesion_.usuario_actual = datos.usuario;
    repeticion_.apagar();
    resumen_ = ResumenEnvio{};
    if (vigia_ != nullptr) {
        vigia_->reiniciar();
    }
    vigia_componente_.reiniciar();

    DiarioCufe diario(ruta_diario(servicios_.instalacion()));
    const Recuperacion recuperacion = recuperar_diario(servicios_, diario);
    resumen_.enviadas = recuperacion.guardadas;
    resumen_.rechazadas = recuperacion.fallidas;
    for (const EntradaDiario& entrada : recuperacion.adeudadas) {
        completar(entrada, diario);
    }

    seleccionar(datos);
    resumen_.pendientes = static_cast<int>(seleccion_.cantidad());
    for (seleccion_.primero(); !seleccion_.fin(); seleccion_.siguiente()) {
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

        ui_.show_progress("Enviando factura " + fila.pref_pre + fila.fact_numero + " ...");
        ui_.process_messages();

        tratar(fila, diario);

        ui_.hide_progress();
        ui_.process_messages();
    }

    resumen_.terminada = true;
    repeticion_.encender();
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

Canal* Envio::canal_de(Proveedor proveedor) const {
    switch (proveedor) {
        case Proveedor::hka:
            return canales_.hka;
        case Proveedor::factura1:
            return canales_.factura1;
        case Proveedor::dispapeles:
            return canales_.dispapeles;
        case Proveedor::plemsi:
            return canales_.plemsi;
        case Proveedor::ninguno:
            break;
    }
    return nullptr;
}

// One invoice, from its authorization to its channel's last step. What goes wrong here belongs to
// this invoice, except a lost connection, which ends the run.
void Envio::tratar(const FilaSeleccion& fila, DiarioCufe& diario) {
    const std::string factura = fila.pref_pre + fila.fact_numero;
    // The invoice's reads share one read-only transaction, committed when it is done; its writes
    // (the row lock, the code, the channel's own updates) keep their own transactions.
    const db::LecturasAgrupadas lecturas(servicios_.conexiones.compania);
    Proveedor proveedor = Proveedor::ninguno;
    try {
        const Autorizacion autorizacion = buscar_autorizacion(fila);
        proveedor = regla_canal(autorizacion);
        Canal* canal = canal_de(proveedor);
        if (canal == nullptr) {
            // Passed over silently: the invoice stays pending for the next run.
            ++resumen_.omitidas;
            return;
        }
        // A provider that stopped answering in this run was named once already.
        if (proveedor != Proveedor::hka && vigia_ != nullptr &&
            vigia_->caida(autorizacion.AUTO_URL)) {
            ++resumen_.omitidas;
            return;
        }
        if (proveedor == Proveedor::hka && vigia_componente_.caido()) {
            ++resumen_.omitidas;
            return;
        }
        if (proveedor == Proveedor::hka) {
            ui_.set_top_caption("Enviando factura " + fila.pref_pre + fila.fact_numero + "...");
        }
        entregar(proveedor, canal, fila, autorizacion, diario);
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
    if (proveedor == Proveedor::hka) {
        avisar_caida_componente();
    } else {
        avisar_caidas(nombre_proveedor(proveedor));
    }
}

void Envio::entregar(Proveedor proveedor, Canal* canal, const FilaSeleccion& fila,
                     const Autorizacion& autorizacion, DiarioCufe& diario) {
    const std::string factura = fila.pref_pre + fila.fact_numero;
    // Held from here, before the channel's first request, until its code is stored; released
    // (rolled back) when the channel ends without storing one.
    ReservaFactura reserva(servicios_.conexiones.compania, fila.fact_id);
    switch (reserva.estado()) {
        case ReservaFactura::Estado::reservada:
            break;
        case ReservaFactura::Estado::ocupada:
            ++resumen_.omitidas;
            servicios_.avisos.aviso(
                factura +
                ": la factura est\xE1 en uso en otra conexi\xF3n (otro env\xEDo o el "
                "ERP); se intenta de nuevo en el pr\xF3ximo env\xEDo");
            return;
        case ReservaFactura::Estado::con_cufe:
            ++resumen_.omitidas;
            --resumen_.pendientes;
            servicios_.avisos.aviso(factura + ": la factura recibi\xF3 el CUFE " + reserva.cufe() +
                                    " en otra conexi\xF3n; no se env\xED"
                                    "a");
            return;
        case ReservaFactura::Estado::no_existe:
            ++resumen_.omitidas;
            --resumen_.pendientes;
            servicios_.avisos.aviso(factura +
                                    ": la factura ya no existe; no se env\xED"
                                    "a");
            return;
    }

    if (const std::optional<EntradaDiario> entrada = diario.buscar(fila.fact_id)) {
        // The provider gave its code in an earlier exchange that did not reach the database: the
        // code is stored now, and the provider is not asked again.
        std::string actual;
        const DestinoEntrada destino =
            guardar_entrada(servicios_.conexiones.compania, diario, *entrada, &reserva, actual,
                            servicios_.instalacion());
        --resumen_.pendientes;
        if (destino == DestinoEntrada::guardada || destino == DestinoEntrada::ya_estaba) {
            ++resumen_.enviadas;
            servicios_.avisos.aviso(factura + ": CUFE " + entrada->codigo.cufe + " de " +
                                    entrada->canal +
                                    " recuperado del diario y guardado; no se env\xED"
                                    "a de nuevo");
            if (entrada->seguimiento.adeuda()) {
                completar(*entrada, diario);
            }
        } else {
            ++resumen_.omitidas;
            servicios_.avisos.aviso(factura + ": la factura ya tiene el CUFE " + actual +
                                    "; se descarta del diario el CUFE " + entrada->codigo.cufe);
        }
        return;
    }

    const long avisos = servicios_.avisos.avisos_dados();
    ContextoCanal contexto{fila,      autorizacion,      sesion_, servicios_,
                           consulta_, &reserva,          &diario, nombre_proveedor(proveedor),
                           &parada_,  &vigia_componente_};
    try {
        canal->enviar(contexto);
    } catch (const std::exception& e) {
        if (!reserva.guardada() || dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
            throw;
        }
        // Its code is stored: what failed afterwards (an attachment, say) is reported, and the
        // invoice counts as sent.
        ++resumen_.enviadas;
        --resumen_.pendientes;
        if (const auto* error = dynamic_cast<const db::Error*>(&e);
            error != nullptr && error->tipo() == db::TipoError::conexion) {
            throw;
        }
        servicios_.avisos.aviso(factura + ": " + e.what());
        return;
    }
    if (reserva.guardada()) {
        ++resumen_.enviadas;
        --resumen_.pendientes;
    } else if (servicios_.avisos.avisos_dados() != avisos) {
        ++resumen_.rechazadas;
    }
}

// What an invoice that holds its code still owes from an earlier run (its journal entry's
// attachments), handed to its channel. What fails there is that invoice's: reported, the entry
// kept for the next run; a lost connection ends the run.
void Envio::completar(const EntradaDiario& entrada, DiarioCufe& diario) {
    Canal* canal = canal_de(proveedor_de(entrada.canal));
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
        ContextoCanal contexto{fila,      autorizacion,      sesion_, servicios_,
                               consulta_, nullptr,           &diario, entrada.canal.c_str(),
                               &parada_,  &vigia_componente_};
        canal->completar(contexto, entrada);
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
    avisar_caida_componente();
}

void Envio::avisar_caida_componente() {
    if (vigia_componente_.nueva_caida()) {
        servicios_.avisos.aviso(
            "Sin respuesta de la librer\xED"
            "a HKA " +
            servicios_.ajustes.libreria_hka + " (tiempo agotado) en " +
            std::to_string(VigiaComponente::kFallosSeguidos) +
            " intentos seguidos: las dem\xE1s facturas de HKA quedan pendientes hasta "
            "el pr\xF3ximo env\xEDo");
    }
}

void Envio::avisar_caidas(const char* canal) {
    if (vigia_ == nullptr) {
        return;
    }
    for (const VigiaTransporte::Caida& caida : vigia_->nuevas_caidas()) {
        servicios_.avisos.aviso(
            "Sin respuesta de " + caida.direccion + " (" + caida.causa + ") en " +
            std::to_string(VigiaTransporte::kFallosSeguidos) +
            " intentos seguidos: las dem\xE1s facturas de " + canal +
            " para esa direcci\xF3n quedan pendientes hasta el pr\xF3ximo env\xEDo");
    }
}

}  // namespace fe
