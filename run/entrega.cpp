/*
 * Carries one invoice through its row reservation, the journal lookup, the channel's exchange and
 * the storing of its code, and keeps the run's counters in step with each exit. The order matters:
 * the reservation comes first, then the journal, and the channel is asked only when neither has
 * settled the invoice. A code received goes through guardar, one found in the journal through
 * recuperar, and an entry that still owes attachments is handed back so that completar can finish
 * it later. Failures before the code is stored leave by exception, while most of those after it
 * are only reported.
 */
#include "run/entrega.h"

#include <new>
#include <optional>
#include <variant>

#include "run/guardar.h"
#include "run/reserva.h"
#include "run/seguimiento.h"
#include "services/db/error.h"

namespace fe {
namespace {

// The message of an invoice that got no code.
const std::string* aviso_de(const Resultado& r) {
    // The pointer returned leads into r itself, so r must outlive its use. Null means that the
    // outcome carries no message of this kind.
    if (const auto* x = std::get_if<Rechazada>(&r.desenlace)) {
        return &x->aviso;
    }
    if (const auto* x = std::get_if<NoEnviable>(&r.desenlace)) {
        return &x->aviso;
    }
    if (const auto* x = std::get_if<SinRespuesta>(&r.desenlace)) {
        return &x->aviso;
    }
    return nullptr;
}

}  // namespace

void Entrega::avisar(const Proveedor& proveedor, const std::string& texto) {
    if (proveedor.avisos == DestinoAvisos::errores_remesa) {
        servicios_.avisos.error_envio(texto);
    } else {
        servicios_.avisos.aviso(texto);
    }
}

Tarea<std::optional<EntradaDiario>> Entrega::entregar(const Proveedor& proveedor, Canal& canal,
                                                      ContextoCanal& contexto) {
    const FilaSeleccion& fila = contexto.fila;
    const std::string factura = fila.pref_pre + fila.fact_numero;
    // Held from here, before the channel's first request, until its code is stored; released
    // (rolled back) when the invoice ends without one.
    ReservaFactura reserva(servicios_.conexiones.compania, fila.fact_id);
    // Every early exit counts as omitted, but only an invoice that can no longer be sent leaves
    // the pending count. With 10 pending, ocupada leaves 10, since a later run may still send it;
    // con_cufe or no_existe leaves 9.
    switch (reserva.estado()) {
        case ReservaFactura::Estado::reservada:
            break;
        case ReservaFactura::Estado::ocupada:
            ++resumen_.omitidas;
            servicios_.avisos.aviso(
                factura +
                ": la factura est\xE1 en uso en otra conexi\xF3n (otro env\xEDo o el "
                "ERP); se intenta de nuevo en el pr\xF3ximo env\xEDo");
            co_return std::nullopt;
        case ReservaFactura::Estado::con_cufe:
            ++resumen_.omitidas;
            --resumen_.pendientes;
            servicios_.avisos.aviso(factura + ": la factura recibi\xF3 el CUFE " + reserva.cufe() +
                                    " en otra conexi\xF3n; no se env\xED"
                                    "a");
            co_return std::nullopt;
        case ReservaFactura::Estado::no_existe:
            ++resumen_.omitidas;
            --resumen_.pendientes;
            servicios_.avisos.aviso(factura +
                                    ": la factura ya no existe; no se env\xED"
                                    "a");
            co_return std::nullopt;
    }

    // Looked up under the reservation and before enviar: asking the channel first could bring a
    // second code for an invoice that already has one.
    if (const std::optional<EntradaDiario> entrada = diario_.buscar(fila.fact_id)) {
        co_return recuperar(contexto, *entrada, reserva);
    }

    // The reservation stays held across this wait, while other invoices' tasks may run and change
    // the shared counters.
    Resultado resultado = co_await canal.enviar(contexto);
    if (resultado.aviso_previo) {
        avisar(proveedor, *resultado.aviso_previo);
    }
    // recibido and the follow-up point into resultado, which lives in this coroutine until guardar
    // has finished.
    if (auto* recibido = std::get_if<CodigoRecibido>(&resultado.desenlace)) {
        co_await guardar(proveedor, contexto, *recibido, resultado.despues.get(), reserva);
        co_return std::nullopt;
    }
    // Neither sent nor rejected: no counter changes.
    if (std::holds_alternative<SinEnvio>(resultado.desenlace)) {
        co_return std::nullopt;
    }
    // The pending count stays as it is, because the invoice still has no code.
    ++resumen_.rechazadas;
    if (const std::string* aviso = aviso_de(resultado)) {
        avisar(proveedor, *aviso);
    }
    if (resultado.despues) {
        // Null tells the follow-up that there is no journal entry to settle.
        co_await resultado.despues->seguir(nullptr);
    }
    co_return std::nullopt;
}

Tarea<> Entrega::guardar(const Proveedor& proveedor, ContextoCanal& contexto,
                         CodigoRecibido& recibido, Continuacion* despues, ReservaFactura& reserva) {
    // Throws when the code does not end up in the row, so the counters below move only for a
    // stored code. The result is empty when no attachments are owed.
    std::optional<SeguimientoEnCurso> en_curso = guardar_codigo(
        DestinoCodigo{servicios_, contexto.fila, proveedor.nombre, &reserva, &diario_},
        recibido.codigo, recibido.seguimiento);
    ++resumen_.enviadas;
    --resumen_.pendientes;
    // Its code is stored: what fails afterwards (an attachment, say) is reported, and the
    // invoice counts as sent.
    try {
        if (recibido.aviso) {
            avisar(proveedor, *recibido.aviso);
        }
        if (despues != nullptr) {
            co_await despues->seguir(en_curso ? &*en_curso : nullptr);
        }
        if (en_curso) {
            // Reached only if the follow-up did not throw; a failure there skips the closing.
            en_curso->cerrar();
        }
    } catch (const std::bad_alloc&) {
        // Must precede the std::exception handler, which would otherwise catch it and turn it into
        // a message.
        throw;
    } catch (const db::Error& e) {
        if (e.tipo() == db::TipoError::conexion) {
            // A lost connection concerns the whole run, so it goes up to the caller even though
            // this invoice is already counted as sent.
            throw;
        }
        servicios_.avisos.aviso(contexto.fila.pref_pre + contexto.fila.fact_numero + ": " +
                                e.what());
    } catch (const std::exception& e) {
        servicios_.avisos.aviso(contexto.fila.pref_pre + contexto.fila.fact_numero + ": " +
                                e.what());
    }
}

std::optional<EntradaDiario> Entrega::recuperar(ContextoCanal& contexto,
                                                const EntradaDiario& entrada,
                                                ReservaFactura& reserva) {
    // The provider gave its code in an earlier exchange that did not reach the database: the code
    // is stored now, and the provider is not asked again.
    const std::string factura = contexto.fila.pref_pre + contexto.fila.fact_numero;
    std::string actual;
    const DestinoEntrada destino = guardar_entrada(servicios_.conexiones.compania, diario_, entrada,
                                                   &reserva, actual, servicios_.instalacion());
    // Runs only once guardar_entrada has returned: if it throws, the invoice remains pending and
    // the caller counts the failure.
    --resumen_.pendientes;
    if (destino == DestinoEntrada::guardada || destino == DestinoEntrada::ya_estaba) {
        ++resumen_.enviadas;
        servicios_.avisos.aviso(factura + ": CUFE " + entrada.codigo.cufe + " de " + entrada.canal +
                                " recuperado del diario y guardado; no se env\xED"
                                "a de nuevo");
        if (entrada.seguimiento.adeuda()) {
            // Travels back through entregar, whose reservation has ended by the time the caller
            // passes the entry on to be completed.
            return entrada;
        }
    } else {
        ++resumen_.omitidas;
        servicios_.avisos.aviso(factura + ": la factura ya tiene el CUFE " + actual +
                                "; se descarta del diario el CUFE " + entrada.codigo.cufe);
    }
    return std::nullopt;
}

void Entrega::completar(Canal& canal, ContextoCanal& contexto, const EntradaDiario& entrada) {
    std::optional<SeguimientoEnCurso> en_curso =
        SeguimientoEnCurso::tomar(diario_, entrada, servicios_.instalacion());
    if (!en_curso) {
        return;  // another program sends them, or sent them
    }
    canal.completar(contexto, *en_curso);
    // Comes after the channel's work, so an exception from the channel leaves the entry unclosed.
    en_curso->cerrar();
}

}  // namespace fe
