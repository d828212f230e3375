#include "channels/hka/adjuntos.h"

#include <optional>

#include "channels/hka/argumentos.h"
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
void enviar_representacion(ContextoCanal& contexto, const ComponenteHka& componente,
                           const DatosAdjuntos& d, const std::string& url_adjuntos,
                           const fs::path& fv) {
    Tfdm& fdm = contexto.fdm;
    const Adjunto adjunto{d.archivos_notas > 0 ? "0" : "1", "FV" + d.PREF + d.NUM, "1",
                          fv.string()};
    const ResultadoAdjunto r =
        enviar_archivo(componente,
                       argumentos_EnviarArchivo(url_adjuntos, d.usuario, d.clave, d.PREF + d.NUM,
                                                d.email, adjunto),
                       d.carpeta_adjuntos);
    const std::string error =
        "Error enviando la representaci\xF3n gr\xE1"
        "fica personalizada";
    if (!r.fallo.empty()) {
        fdm.escribe_error(error + " factura " + d.PREF + d.NUMERO + ": " + r.fallo);
    } else if (!r.respuesta) {
        fdm.escribe_error(error + ". No se gener\xF3 archvo de respuesta.");
    } else if (r.respuesta->aceptada) {
        borrar_archivo(resolver_ruta((d.carpeta_adjuntos / kArchivoRespuestaAdjunto).string()));
    } else {
        fdm.escribe_error(error + " factura " + d.PREF + d.NUMERO);
        fdm.escribe_error(r.respuesta->linea);
    }
}

}  // namespace

void enviar_adjuntos(ContextoCanal& contexto, const ComponenteHka& componente,
                     const DatosAdjuntos& datos) {
    Tfdm& fdm = contexto.fdm;
    const std::string url = fdm.configuracion("FACTURACION", "FACTURAS", kUrlAdjuntos);
    if (!clave_activada(fdm, kGenerarRepresentacion)) {
        if (notas_activadas(fdm)) {
            enviar_notas(contexto, componente, datos, url, PasadaNotas::primera);
        }
        return;
    }

    const std::optional<fs::path> fv = preparar_representacion(contexto, datos);
    if (!fv) {
        return;
    }
    enviar_representacion(contexto, componente, datos, url, *fv);
    borrar_archivo(
        resolver_ruta((carpeta_programa() / ("FV" + datos.PREF + datos.NUM + ".PDF")).string()));
    if (notas_activadas(fdm)) {
        enviar_notas(contexto, componente, datos, url, PasadaNotas::segunda);
    }
}

}  // namespace fe::hka
