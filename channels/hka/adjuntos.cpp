#include "channels/hka/adjuntos.h"

#include <optional>

#include "channels/hka/argumentos.h"
#include "channels/hka/avisos.h"
#include "channels/hka/configuracion_adjuntos.h"
#include "channels/hka/envio_archivo.h"
#include "channels/hka/grafica.h"
#include "channels/hka/pasada_notas.h"
#include "services/archivos.h"
#include "services/rutas.h"

namespace fe::hka {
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
    const std::string error =
        "Error enviando la representaci\xF3n gr\xE1"
        "fica personalizada";
    if (!r.fallo.empty()) {
        error_hka(contexto, error + " factura " + d.PREF + d.NUMERO + ": " + r.fallo);
    } else if (!r.respuesta) {
        error_hka(contexto, error + ". No se gener\xF3 archvo de respuesta.");
    } else if (r.respuesta->aceptada) {
        borrar_archivo(resolver_ruta((d.carpeta_adjuntos / kArchivoRespuestaAdjunto).string()));
    } else {
        error_hka(contexto, error + " factura " + d.PREF + d.NUMERO);
        error_hka(contexto, r.respuesta->linea);
    }
    return r;
}

}  // namespace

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
    const bool representacion = marca_hecha(marcas.front()) == marca_hecha(kAdjuntoRepresentacion);
    if (!representacion) {
        enviar_notas(contexto, componente, datos, url, PasadaNotas::primera, seguimiento, 0,
                     enviados);
        return enviados;
    }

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
        if (componente.detenido()) {
            return enviados;
        }
        const ResultadoAdjunto r = enviar_representacion(contexto, componente, datos, url, *fv);
        if (r.pendiente) {
            return enviados;  // the notes follow the representation: they wait with it
        }
        seguimiento.hecho(0);
        if (r.respuesta && r.respuesta->aceptada) {
            enviados.push_back(fv->filename().string());
        }
        borrar_archivo(resolver_ruta(
            (carpeta_programa() / ("FV" + datos.PREF + datos.NUM + ".PDF")).string()));
    }
    enviar_notas(contexto, componente, datos, url, PasadaNotas::segunda, seguimiento, 1, enviados);
    return enviados;
}

}  // namespace fe::hka
