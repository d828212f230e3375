/*
 * Makes one attachment call as an exchange of files: the answer file is deleted, the component
 * runs in the attachments folder, and the answer is read back from that same folder. A call that
 * did not complete gives its cause instead.
 */
#include "channels/hka/envio_archivo.h"

#include "channels/hka/protocolo.h"
#include "services/archivos.h"
#include "services/rutas.h"

namespace fe::hka {

ResultadoAdjunto enviar_archivo(const ComponenteHka& componente,
                                const std::vector<std::string>& textos,
                                const std::filesystem::path& carpeta_adjuntos) {
    const std::filesystem::path respuesta =
        resolver_ruta((carpeta_adjuntos / kArchivoRespuestaAdjunto).string());
    borrar_archivo(respuesta);
    const ResultadoLlamada llamada = componente.llamar(kEnviarArchivo, textos, carpeta_adjuntos);
    ResultadoAdjunto r;
    // No answer is read after a failed call, so respuesta stays nullopt and callers must look at
    // fallo first.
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

}  // namespace fe::hka
