#include "channels/hka/pasada_notas.h"

#include <optional>
#include <stdexcept>

#include "channels/hka/argumentos.h"
#include "channels/hka/envio_archivo.h"
#include "channels/hka/nombre_nota.h"
#include "services/archivos.h"
#include "services/db/resultset.h"
#include "services/rutas.h"

namespace fe::hka {
namespace {

namespace fs = std::filesystem;

void notificar(Tfdm& fdm, const ResultadoAdjunto& r, const std::string& error) {
    if (!r.fallo.empty()) {
        fdm.escribe_error(error + ": " + r.fallo);
    } else if (!r.respuesta) {
        fdm.escribe_error(error + ". No se gener\xF3 archivo de respuesta.");
    } else if (!r.respuesta->aceptada) {
        fdm.escribe_error(error);
        fdm.escribe_error(r.respuesta->linea);
    }
}

}  // namespace

void enviar_notas(ContextoCanal& contexto, const ComponenteHka& componente, const DatosAdjuntos& d,
                  const std::string& url_adjuntos, PasadaNotas pasada) {
    Tfdm& fdm = contexto.fdm;
    db::ResultSet CNotasdoc;
    CNotasdoc.abrir(fdm.Norvia,
                    "SELECT * FROM NOTAS_DOCUMENTO WHERE TIDO_COD = 31 AND NODO_IDDOC = ?",
                    {db::texto(d.fact_id)});
    const std::size_t filas = CNotasdoc.cantidad();
    std::size_t manejados = 0;
    for (CNotasdoc.primero(); !CNotasdoc.fin(); CNotasdoc.siguiente()) {
        const db::Campo archivo = CNotasdoc.campo("NODO_ARCHIVO");
        if (archivo.es_nulo()) {
            continue;
        }
        ++manejados;
        const std::string resumen = CNotasdoc.campo("NODO_RESUMEN").texto();
        const std::optional<NombreNota> nombre = nombre_nota(resumen);
        if (!nombre) {
            fdm.escribe_error("Error enviando archivo adjunto " + resumen + " a factura " + d.PREF +
                              d.NUMERO +
                              ": el nombre de la nota no puede ser nombre de archivo (est\xE1 "
                              "vac\xEDo o contiene un separador de carpetas, dos puntos o \"..\")");
            continue;
        }

        const fs::path ruta = resolver_ruta((d.carpeta_adjuntos / nombre->nombre).string());
        const db::Bytes bytes = archivo.bytes();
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
        if (r.respuesta && r.respuesta->aceptada) {
            borrar_archivo(resolver_ruta((carpeta_programa() / nombre->nombre).string()));
        }
        notificar(
            fdm, r,
            "Error enviando archivo adjunto " + nombre->nombre + " a factura " + d.PREF + d.NUMERO);
    }
}

}  // namespace fe::hka
