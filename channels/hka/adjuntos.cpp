/*
 * Sends an invoice's attachments one component call at a time and records each in the follow-up,
 * so that an interrupted run can resume with what is still owed. adjuntos_debidos lays out the
 * marks, and enviar_adjuntos later walks them in the same order: the representation, if any, then
 * the notes. Every call goes through enviar_archivo, which exchanges its answer through one file
 * in the attachments folder, so calls cannot overlap there. Marks are tied to attachments by
 * position alone, which is why the counting and the sending of notes must select the same rows.
 */
#include "channels/hka/adjuntos.h"

#include <optional>
#include <stdexcept>

#include "channels/hka/avisos.h"
#include "channels/hka/carpetas.h"
#include "channels/hka/grafica.h"
#include "channels/hka/protocolo.h"
#include "services/archivos.h"
#include "services/db/resultset.h"
#include "services/rutas.h"

namespace fe::hka {

bool clave_activada(Servicios& servicios, const char* propiedad) {
    return servicios.configuracion.valor("FACTURACION", "FACTURAS", propiedad) == "SI";
}

bool notas_activadas(Servicios& servicios) {
    return clave_activada(servicios, kAnexarPdf) && clave_activada(servicios, kEnviarNotas);
}

namespace {

namespace fs = std::filesystem;

// Sends the graphic representation (the FV file) and reports its answer.
ResultadoAdjunto enviar_representacion(ContextoCanal& contexto, const ComponenteHka& componente,
                                       const DatosAdjuntos& d, const std::string& url_adjuntos,
                                       const fs::path& fv) {
    const Adjunto adjunto{d.archivos_notas > 0 ? "0" : "1", "FV" + d.PREF + d.NUM, "1",
                          fv.string()};
    ResultadoAdjunto r = enviar_archivo(componente,
                                        argumentos_EnviarArchivo(url_adjuntos, d.usuario, d.clave,
                                                                 d.PREF + d.NUM, d.email, adjunto),
                                        d.carpeta_adjuntos);
    // The literal is split after \xE1 because the "f" that follows is a hexadecimal digit and
    // would be read as part of the escape.
    const std::string error =
        "Error enviando la representaci\xF3n gr\xE1"
        "fica personalizada";
    // The cause of a failed call is tested first: such a result has no respuesta either and would
    // otherwise be reported as a missing answer file.
    if (!r.fallo.empty()) {
        error_hka(contexto, error + " factura " + d.PREF + d.NUMERO + ": " + r.fallo);
    } else if (!r.respuesta) {
        error_hka(contexto, error + ". No se gener\xF3 archvo de respuesta.");
    } else if (r.respuesta->aceptada) {
        // Only an accepted answer is deleted here; a refused one stays in the folder until the
        // next call of enviar_archivo removes it.
        borrar_archivo(resolver_ruta((d.carpeta_adjuntos / kArchivoRespuestaAdjunto).string()));
    } else {
        error_hka(contexto, error + " factura " + d.PREF + d.NUMERO);
        error_hka(contexto, r.respuesta->linea);
    }
    return r;
}

}  // namespace

// The position in the returned text identifies the attachment. With the representation on and two
// note files there are three marks: 0 for the representation, 1 and 2 for the notes. Without the
// representation the notes start at 0, and with nothing to send the text is empty.
std::string adjuntos_debidos(Servicios& servicios, long archivos_notas) {
    std::string marcas;
    if (clave_activada(servicios, kGenerarRepresentacion)) {
        marcas += kAdjuntoRepresentacion;
    }
    if (archivos_notas > 0 && notas_activadas(servicios)) {
        marcas.append(static_cast<std::size_t>(archivos_notas), kAdjuntoNota);
    }
    return marcas;
}

std::vector<std::string> enviar_adjuntos(ContextoCanal& contexto, const ComponenteHka& componente,
                                         const DatosAdjuntos& datos, AdjuntosDebidos& seguimiento) {
    std::vector<std::string> enviados;
    const std::string& marcas = seguimiento.seguimiento().adjuntos;
    if (marcas.empty()) {
        return enviados;
    }
    const std::string url =
        contexto.servicios.configuracion.valor("FACTURACION", "FACTURAS", kUrlAdjuntos);
    // Both sides are compared in the form marca_hecha gives, so this asks which kind of attachment
    // comes first, while debe(0) further down asks whether it is still owed.
    const bool representacion = marca_hecha(marcas.front()) == marca_hecha(kAdjuntoRepresentacion);
    if (!representacion) {
        enviar_notas(contexto, componente, datos, url, PasadaNotas::primera, seguimiento, 0,
                     enviados);
        return enviados;
    }

    // When the representation is no longer owed, drawing and sending are skipped and the run goes
    // straight on to the notes.
    if (seguimiento.debe(0)) {
        if (componente.detenido()) {
            return enviados;
        }
        const std::optional<fs::path> fv = preparar_representacion(contexto, datos);
        if (!fv) {
            // The step ends here by itself: neither the representation nor the notes are sent.
            for (std::size_t i = 0; i < marcas.size(); ++i) {
                seguimiento.hecho(i);
            }
            return enviados;
        }
        // Asked again because a stop may have arrived while the representation was being drawn.
        if (componente.detenido()) {
            return enviados;
        }
        const ResultadoAdjunto r = enviar_representacion(contexto, componente, datos, url, *fv);
        if (r.pendiente) {
            return enviados;  // the notes follow the representation: they wait with it
        }
        // Reached after a refusal or a missing answer as well: only a pending call keeps the mark
        // owed, so a refused representation is not sent again on a later run.
        seguimiento.hecho(0);
        if (r.respuesta && r.respuesta->aceptada) {
            enviados.push_back(fv->filename().string());
        }
        // Removes the file of this name beside the program whether or not the representation was
        // accepted: PREF "FE" and NUM "12" give FVFE12.PDF.
        borrar_archivo(resolver_ruta(
            (carpeta_programa() / ("FV" + datos.PREF + datos.NUM + ".PDF")).string()));
    }
    // Mark 0 belongs to the representation, so the first note file has mark 1.
    enviar_notas(contexto, componente, datos, url, PasadaNotas::segunda, seguimiento, 1, enviados);
    return enviados;
}

// The condition on NODO_ARCHIVO has to agree with the null test in enviar_notas: this count
// decides how many note marks exist, and that loop assigns them row by row.
long contar_archivos_notas(ContextoCanal& contexto) {
    // Counted in the database: the files themselves are not needed to count them.
    contexto.consulta.abrir(contexto.servicios.conexiones.compania,
                            "SELECT COUNT(*) FROM NOTAS_DOCUMENTO WHERE TIDO_COD = 31 AND "
                            "NODO_IDDOC = ? AND NODO_ARCHIVO IS NOT NULL",
                            {db::texto(contexto.fila.fact_id)});
    return static_cast<long>(contexto.consulta.campo(0).entero());
}

std::vector<std::string> argumentos_EnviarArchivo(const std::string& url_adjuntos,
                                                  const std::string& usuario,
                                                  const std::string& clave,
                                                  const std::string& factura,
                                                  const std::string& email, const Adjunto& a) {
    return {
        url_adjuntos, usuario, clave, factura, a.ultimo, "PDF", a.nombre, a.tipo, email, a.ruta,
    };
}

ResultadoAdjunto enviar_archivo(const ComponenteHka& componente,
                                const std::vector<std::string>& textos,
                                const std::filesystem::path& carpeta_adjuntos) {
    const std::filesystem::path respuesta =
        resolver_ruta((carpeta_adjuntos / kArchivoRespuestaAdjunto).string());
    borrar_archivo(respuesta);
    const ResultadoLlamada llamada = componente.llamar(kEnviarArchivo, textos, carpeta_adjuntos);
    ResultadoAdjunto r;
    // Returns without reading an answer file, so respuesta stays empty and fallo carries the
    // cause. Callers look at pendiente to tell an attachment still owed from one whose call failed
    // for good.
    if (llamada.desenlace != ResultadoLlamada::Desenlace::hecha) {
        r.fallo = componente.describir(llamada, kEnviarArchivo);
        r.pendiente = llamada.pendiente();
        if (r.pendiente) {
            r.fallo += "; el adjunto queda pendiente para el pr\xF3ximo env\xEDo";
        }
        return r;
    }
    r.respuesta = leer_respuesta_adjunto(
        resolver_ruta((carpeta_adjuntos / kArchivoRespuestaAdjunto).string()));
    return r;
}

// "Acta" gives the name "Acta.pdf" and the base "Acta". The search is case-sensitive, so
// "Acta.PDF" becomes "Acta.PDF.pdf" with the base "Acta.PDF".
std::optional<NombreNota> nombre_nota(const std::string& resumen) {
    NombreNota n;
    n.nombre = resumen.find(".pdf") == std::string::npos ? resumen + ".pdf" : resumen;
    const std::size_t corte = n.nombre.find_last_of("\\:");
    const std::string archivo = corte == std::string::npos ? n.nombre : n.nombre.substr(corte + 1);
    // Four characters are the length of ".pdf"; the size test keeps the subtraction from wrapping
    // around on a shorter file part, which yields an empty base instead.
    n.base = archivo.substr(0, archivo.size() >= 4 ? archivo.size() - 4 : 0);
    if (!nombre_de_archivo_valido(n.nombre) || !nombre_de_archivo_valido(n.base)) {
        return std::nullopt;
    }
    return n;
}

namespace {

// An accepted answer produces no line. A refusal produces two: the error and then the component's
// own line.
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
    // A result set of its own, so the loop does not depend on contexto.consulta, which other
    // functions given the same context may reopen.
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
        // Counted before asking whether the note is owed, so that marks stay aligned on a resumed
        // run. With primera_marca 1, the second file has mark 1 + 2 - 1 = 2 even if the first was
        // sent earlier. Rows without a file take no mark.
        ++manejados;
        const std::size_t marca = primera_marca + manejados - 1;
        if (!seguimiento.debe(marca)) {
            continue;
        }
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
            // Marked done although nothing was sent: the same text would be rejected again on each
            // later run.
            seguimiento.hecho(marca);
            continue;
        }

        const fs::path ruta = resolver_ruta((d.carpeta_adjuntos / nombre->nombre).string());
        const db::Bytes bytes = archivo.bytes();
        // The view carries an explicit length, so zero bytes inside the file do not cut it short.
        // It points into bytes, which must stay alive until the write returns.
        if (!reemplazar_archivo(ruta,
                                std::string_view(reinterpret_cast<const char*>(bytes.datos.data()),
                                                 bytes.datos.size()))) {
            // Thrown before the mark is set, so this note and those after it remain owed.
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
        // Runs before the pending test, so a note left for a later run also gets its error line.
        notificar(
            contexto, r,
            "Error enviando archivo adjunto " + nombre->nombre + " a factura " + d.PREF + d.NUMERO);
        if (r.pendiente) {
            // The notes go in their order: the rest wait with it.
            return false;
        }
        // A refused note is marked done too; enviados receives only the accepted ones.
        seguimiento.hecho(marca);
        if (r.respuesta && r.respuesta->aceptada) {
            enviados.push_back(nombre->nombre);
            // This is the file beside the program, not the copy written at ruta, which this
            // function does not delete.
            borrar_archivo(resolver_ruta((carpeta_programa() / nombre->nombre).string()));
        }
    }
    // True means that the rows were walked to the end, not that each note was accepted.
    return true;
}

}  // namespace fe::hka
