/*
 * Goes through the note rows of an invoice and sends the files still owed, one component call for
 * each. A note passes through a name check, the writing of its data to disk, the call, the
 * reporting of problems and the settling of its mark. The marks in seguimiento are shared with the
 * caller and tied to a row's position among those with a file, so passes over the same invoice
 * rely on the rows keeping their order.
 */
#include "channels/hka/pasada_notas.h"

#include <optional>
#include <stdexcept>

#include "channels/hka/argumentos.h"
#include "channels/hka/avisos.h"
#include "channels/hka/envio_archivo.h"
#include "channels/hka/nombre_nota.h"
#include "services/archivos.h"
#include "services/db/resultset.h"
#include "services/rutas.h"

namespace fe::hka {
namespace {

namespace fs = std::filesystem;

// The order of the tests matters: a failed call has no respuesta either, and must be reported by
// its cause rather than as a missing answer file. A refusal writes two lines, the second being the
// component's own answer; an accepted note writes none.
void notificar(ContextoCanal& contexto, const ResultadoAdjunto& r, const std::string& error) {
    if (!r.fallo.empty()) {
        error_hka(contexto, error + ": " + r.fallo);
    } else if (!r.respuesta) {
        error_hka(contexto, error + ". No se gener\xF3 archivo de respuesta.");
    } else if (!r.respuesta->aceptada) {
        error_hka(contexto, error);
        error_hka(contexto, r.respuesta->linea);
    }
}

}  // namespace

bool enviar_notas(ContextoCanal& contexto, const ComponenteHka& componente, const DatosAdjuntos& d,
                  const std::string& url_adjuntos, PasadaNotas pasada, AdjuntosDebidos& seguimiento,
                  std::size_t primera_marca, std::vector<std::string>& enviados) {
    Servicios& servicios = contexto.servicios;
    db::ResultSet CNotasdoc;
    CNotasdoc.abrir(servicios.conexiones.compania,
                    "SELECT * FROM NOTAS_DOCUMENTO WHERE TIDO_COD = 31 AND NODO_IDDOC = ?",
                    {db::texto(d.fact_id)});
    const std::size_t filas = CNotasdoc.cantidad();
    std::size_t manejados = 0;
    for (CNotasdoc.primero(); !CNotasdoc.fin(); CNotasdoc.siguiente()) {
        const db::Campo archivo = CNotasdoc.campo("NODO_ARCHIVO");
        if (archivo.es_nulo()) {
            continue;
        }
        // Counted before the debt is checked, so notes already sent keep their place. With
        // primera_marca 2 and rows holding a file, null and a file, the marks are 2 and 3.
        ++manejados;
        const std::size_t marca = primera_marca + manejados - 1;
        if (!seguimiento.debe(marca)) {
            continue;
        }
        // Asked only once a note is known to be owed: a stop that arrives with nothing left to
        // send still lets the function return true.
        if (componente.detenido()) {
            return false;
        }
        const std::string resumen = CNotasdoc.campo("NODO_RESUMEN").texto();
        const std::optional<NombreNota> nombre = nombre_nota(resumen);
        if (!nombre) {
            error_hka(contexto,
                      "Error enviando archivo adjunto " + resumen + " a factura " + d.PREF +
                          d.NUMERO +
                          ": el nombre de la nota no puede ser nombre de archivo (est\xE1 "
                          "vac\xEDo o contiene un separador de carpetas, dos puntos o \"..\")");
            // Settled although nothing was sent, because the same text would be refused again on
            // each later pass.
            seguimiento.hecho(marca);
            continue;
        }

        const fs::path ruta = resolver_ruta((d.carpeta_adjuntos / nombre->nombre).string());
        const db::Bytes bytes = archivo.bytes();
        // The component receives only the path, so the data must be on disk before the call. The
        // view points into bytes, which has to outlive this write.
        if (!reemplazar_archivo(ruta,
                                std::string_view(reinterpret_cast<const char*>(bytes.datos.data()),
                                                 bytes.datos.size()))) {
            throw std::runtime_error("No se pudo escribir el archivo adjunto " + ruta.string());
        }
        const Adjunto adjunto{manejados == filas ? "1" : "0",
                              pasada == PasadaNotas::primera ? nombre->base : nombre->nombre, "2",
                              ruta.string()};
        const ResultadoAdjunto r =
            enviar_archivo(componente,
                           argumentos_EnviarArchivo(url_adjuntos, d.usuario, d.clave,
                                                    d.PREF + d.NUM, d.email, adjunto),
                           d.carpeta_adjuntos);
        notificar(
            contexto, r,
            "Error enviando archivo adjunto " + nombre->nombre + " a factura " + d.PREF + d.NUMERO);
        // Returning before the mark is settled is what keeps this note owed.
        if (r.pendiente) {
            // The notes go in their order: the rest wait with it.
            return false;
        }
        // A refusal, a missing answer or a failure that is not pending settles the note too; it
        // has been reported above and is not sent again.
        seguimiento.hecho(marca);
        if (r.respuesta && r.respuesta->aceptada) {
            enviados.push_back(nombre->nombre);
            // This path is built from the program's folder, unlike ruta, which is the copy the
            // component was given.
            borrar_archivo(resolver_ruta((carpeta_programa() / nombre->nombre).string()));
        }
    }
    return true;
}

}  // namespace fe::hka
