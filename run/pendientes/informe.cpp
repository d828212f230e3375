/*
 * Gathers the report on pending invoices from the database, the CUFE journal and two message logs.
 * armar_informe loads the authorizations first, because the channel of each invoice is looked up
 * in them, then the invoices, whose names are collected before the logs are read. Messages and
 * journal marks are attached after that, then come the counts per channel and the state of the
 * numbering. A log or journal that cannot be read adds a line to avisos and the report goes on.
 * revisar_autorizaciones produces the numbering part alone.
 */
#include "run/pendientes/informe.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "run/pendientes/consultas.h"
#include "run/pendientes/diario_envios.h"
#include "services/text/numeros.h"

namespace fe::pendientes {
namespace {

// The name of the provider that takes the invoice of the row; empty when none does.
std::string nombre_de(const Autorizacion& valores) {
    const Proveedor* p = proveedor_de(valores);
    return p != nullptr ? p->nombre : "";
}

// The channel that would take the invoice, or why none does.
void canal_de(FacturaPendiente& f, const TablaAutorizaciones& tabla) {
    // A number that is not whole cannot be looked up, and is treated like one that no range holds.
    const std::optional<long long> numero = a_entero(f.numero);
    const FilaAutorizacion* fila = numero ? tabla.cubre(f.prefijo, *numero) : nullptr;
    if (fila == nullptr) {
        const auto filas = tabla.del_prefijo(f.prefijo);
        // A row without one of its limits might be the one meant for this number, so it changes
        // the reason: with a range of 1 to 100 and another row lacking AUTO_FINAL, number 150
        // gives autorizacion_incompleta. A prefix without rows gives sin_autorizacion, as any_of
        // is false on an empty list.
        const bool incompleta = std::any_of(
            filas.begin(), filas.end(), [](const auto* a) { return !a->inicial || !a->final_; });
        f.motivo = incompleta ? Motivo::autorizacion_incompleta : Motivo::sin_autorizacion;
        return;
    }
    // A row can hold the number and still have values that match no provider; the name is then
    // empty and the authorization counts as incomplete.
    f.canal = nombre_de(fila->valores);
    if (f.canal.empty()) {
        f.motivo = Motivo::autorizacion_incompleta;
    }
}

// The lookup of canal_de for an invoice already sent, where no reason is needed: an empty name
// puts it in the count without a channel.
std::string canal_de_numero(const std::string& prefijo, const std::string& numero,
                            const TablaAutorizaciones& tabla) {
    const std::optional<long long> n = a_entero(numero);
    const FilaAutorizacion* fila = n ? tabla.cubre(prefijo, *n) : nullptr;
    return fila != nullptr ? nombre_de(fila->valores) : "";
}

// The names the messages may give the invoice: prefix and number as stored, and the number
// without its leading zeros.
std::vector<std::string> nombres(const FacturaPendiente& f) {
    std::vector<std::string> r{f.prefijo + f.numero};
    if (const std::optional<long long> n = a_entero(f.numero)) {
        const std::string otro = f.prefijo + texto_entero(*n);
        // With prefix "FE" and number "00123" the names are "FE00123" and "FE123"; a number stored
        // without leading zeros gives just one.
        if (otro != r.front()) {
            r.push_back(otro);
        }
    }
    return r;
}

bool anterior(const FechaHora& a, const FechaHora& b) {
    return std::tie(a.fecha, a.hora) < std::tie(b.fecha, b.hora);
}

}  // namespace

// Neither the channel counts nor the avisos flag the report; only its invoices and authorizations
// do.
bool InformePendientes::marcado() const {
    return std::any_of(facturas.begin(), facturas.end(),
                       [](const FacturaPendiente& f) { return f.marcada(); }) ||
           std::any_of(autorizaciones.begin(), autorizaciones.end(),
                       [](const EstadoAutorizacion& a) { return a.marcada(); });
}

std::vector<EstadoAutorizacion> revisar_autorizaciones(db::Conexion& norvia, const Fecha& hoy,
                                                       int dias_informe) {
    const TablaAutorizaciones tabla = leer_autorizaciones(norvia);
    // A prefix without invoices in the window is not reviewed, even if it has an authorization.
    const std::vector<std::string> prefijos =
        prefijos_recientes(norvia, restar_dias(hoy, dias_informe));
    return estado_autorizaciones(tabla, ultimos_numeros(norvia, prefijos), hoy);
}

InformePendientes armar_informe(db::Conexion& norvia, const FuentesInforme& fuentes) {
    InformePendientes r;
    r.hoy = fuentes.hoy;
    r.desde = restar_dias(fuentes.hoy, fuentes.dias_informe);
    r.desatendido = rango_desatendido(fuentes.hoy, fuentes.dias_pendientes);

    const TablaAutorizaciones tabla = leer_autorizaciones(norvia);
    std::vector<std::string> por_nombre;
    // The vector returned by the read lives until the loop ends, so its strings can be moved out
    // instead of copied.
    for (FilaPendiente& fila : leer_pendientes(norvia, r.desde)) {
        FacturaPendiente f;
        f.fact_id = std::move(fila.fact_id);
        f.prefijo = std::move(fila.prefijo);
        f.numero = std::move(fila.numero);
        f.fecha = fila.fecha;
        f.cliente = std::move(fila.cliente);
        f.total = fila.total;
        canal_de(f, tabla);
        // A missing customer or branch replaces whatever reason canal_de set, because the run
        // never selects such an invoice, whatever its authorization. The date reasons come last
        // and only fill an empty one; the channel found stays in place beside them.
        if (!fila.con_cliente) {
            f.motivo = Motivo::sin_cliente;
        } else if (!fila.con_sucursal) {
            f.motivo = Motivo::sin_sucursal_cliente;
        } else if (f.motivo == Motivo::ninguno && f.fecha < r.desatendido.inicial) {
            f.motivo = Motivo::fuera_de_rango;
        } else if (f.motivo == Motivo::ninguno && f.fecha > r.hoy) {
            f.motivo = Motivo::fecha_futura;
        }
        // Must come before f is moved into the report, as the names are built from its prefix and
        // number.
        for (std::string& n : nombres(f)) {
            por_nombre.push_back(std::move(n));
        }
        r.facturas.push_back(std::move(f));
    }

    // Each log once, keeping only the lines about these invoices.
    IndiceMensajes mensajes(por_nombre, fuentes.regional);
    for (const auto& log : {fuentes.errores_fe, fuentes.errores_remesa}) {
        if (!mensajes.leer(log)) {
            r.avisos.push_back("No se pudo leer " + log.string());
        }
    }
    const LecturaDiario diario =
        leer_diario(fuentes.diario, fuentes.regional, fuentes.hoy, fuentes.dias_informe);
    if (diario.error) {
        r.avisos.push_back(*diario.error);
    }
    for (FacturaPendiente& f : r.facturas) {
        for (const std::string& n : nombres(f)) {
            const MensajeFactura* m = mensajes.ultimo(n);
            // Keeps the newer of the messages found under the two names. When either has no moment
            // they cannot be compared, and the one under the later name, without leading zeros, is
            // taken; on equal moments the first stays.
            if (m != nullptr && (!f.ultimo_mensaje || !m->momento || !f.ultimo_mensaje->momento ||
                                 anterior(*f.ultimo_mensaje->momento, *m->momento))) {
                f.ultimo_mensaje = *m;
            }
        }
        f.en_diario = diario.sin_guardar.count(f.fact_id) > 0;
    }

    std::map<std::string, ResumenCanal> canales;
    // Entered beforehand so that a provider with nothing pending and nothing sent still gets its
    // line, with zeros.
    for (const Proveedor& p : proveedores()) {
        canales[p.nombre].canal = p.nombre;
    }
    for (const FacturaPendiente& f : r.facturas) {
        // Invoices with a reason count too, under their channel if they have one. Those without a
        // channel fall under the empty key, which is created here on first use.
        ++canales[f.canal].pendientes;
    }
    for (const auto& [prefijo, numero] : leer_enviadas(norvia, fuentes.hoy)) {
        ++canales[canal_de_numero(prefijo, numero, tabla)].enviadas_hoy;
    }
    // Goes by the known providers, so a channel name found only in the journal adds no line.
    for (const Proveedor& p : proveedores()) {
        if (const auto it = diario.ultimo_guardado.find(p.nombre);
            it != diario.ultimo_guardado.end()) {
            canales[p.nombre].ultimo_exito = it->second;
        }
    }
    // Copied out in the order of proveedores(), not in the alphabetical order of the map.
    for (const Proveedor& p : proveedores()) {
        r.canales.push_back(canales[p.nombre]);
    }
    // The lookup creates an empty entry when there was none, hence the test on the counts: this
    // line appears last, and only when it has something to show.
    if (const ResumenCanal& sin = canales[""]; sin.pendientes > 0 || sin.enviadas_hoy > 0) {
        r.canales.push_back(sin);
    }

    // The same steps as revisar_autorizaciones, on the table loaded above, so AUTORIZACIONES is
    // read once per report and the channels and the numbering state rest on the same rows.
    r.autorizaciones = estado_autorizaciones(
        tabla, ultimos_numeros(norvia, prefijos_recientes(norvia, r.desde)), fuentes.hoy);
    return r;
}

}  // namespace fe::pendientes
