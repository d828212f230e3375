#include "channels/hka/canal_hka.h"

#include <optional>
#include <string>

#include "channels/comun/codigo_valido.h"
#include "channels/comun/guardar.h"
#include "channels/hka/adjuntos.h"
#include "channels/hka/argumentos.h"
#include "channels/hka/carpetas.h"
#include "channels/hka/encabezado.h"
#include "channels/hka/notas.h"
#include "channels/hka/piezas.h"
#include "channels/hka/protocolo.h"
#include "channels/hka/resultado.h"
#include "services/archivos.h"
#include "services/rutas.h"

namespace fe::hka {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVendedor =
    "el c\xF3"
    "digo de vendedor \"";
constexpr const char* kCausaNombre =
    "\" no puede ser nombre de carpeta (est\xE1 vac\xEDo o contiene un separador de carpetas o "
    "\"..\")";

// The result file, or nullopt when the component left none. One that exists but cannot be read
// ends the run.
std::optional<std::string> leer_archivo_resultado(const fs::path& archivo) {
    std::error_code ec;
    if (!fs::exists(archivo, ec)) {
        return std::nullopt;
    }
    return leer_archivo(archivo);
}

}  // namespace

CanalHka::CanalHka() : CanalHka(carpeta_programa() / "envio-fe-hka") {}

CanalHka::CanalHka(fs::path auxiliar) : auxiliar_(std::move(auxiliar)) {}

void CanalHka::enviar(ContextoCanal& contexto) {
    Tfdm& fdm = contexto.fdm;
    const PiezasHka piezas = leer_piezas(contexto);
    const std::string url =
        fdm.configuracion("FACTURACION", "FACTURAS", "URL WEBSERVICE FACTURA ELECTRONICA");
    const long archivos_notas = contar_archivos_notas(contexto);
    const std::string bandera = bandera_adjuntos(fdm, archivos_notas);
    const EncabezadoHka e = leer_encabezado(contexto);
    const std::string factura = e.PREF + e.NUM;
    const std::string error =
        "Error enviando la Factura electr\xF3nica " + e.PREF + e.NUMERO + ": ";

    // The seller code and the user name become folder names under the program's folder.
    const std::string& usuario = contexto.campos.usuario_actual;
    if (!nombre_de_carpeta_valido(e.VENDEDOR)) {
        fdm.escribe_error(error + kVendedor + e.VENDEDOR + kCausaNombre);
        return;
    }
    if (!nombre_de_carpeta_valido(usuario)) {
        fdm.escribe_error(error + "el usuario \"" + usuario + kCausaNombre);
        return;
    }

    const ComponenteHka componente(auxiliar_, fdm.ajustes().libreria_hka,
                                   std::chrono::seconds(fdm.ajustes().tiempo_hka), medidas_);
    if (fdm.ajustes().libreria_hka.empty()) {
        fdm.escribe_error(
            error +
            componente.describir(ResultadoLlamada::de(ResultadoLlamada::Desenlace::sin_libreria),
                                 kEnviarCustom));
        return;
    }

    const fs::path carpeta = crear_carpeta_usuario(carpeta_programa(), e.VENDEDOR, usuario);
    const ResultadoLlamada llamada = componente.llamar(
        kEnviarCustom,
        argumentos_EnviarCustom(url, contexto.autorizacion, piezas, bandera, factura + ".txt"),
        carpeta);
    if (llamada.desenlace != ResultadoLlamada::Desenlace::hecha) {
        fdm.escribe_error(error + componente.describir(llamada, kEnviarCustom));
        return;
    }

    const fs::path archivo = resolver_ruta((carpeta / (factura + ".txt")).string());
    const std::optional<std::string> contenido = leer_archivo_resultado(archivo);
    const LecturaResultado lectura = leer_resultado(contenido.value_or(""), factura);
    if (!lectura.aceptada) {
        // The file stays: the next run's call replaces it, or reads it again.
        fdm.escribe_error(error + lectura.ultima_linea);
        return;
    }

    const LineaAceptada& linea = *lectura.aceptada;
    try {
        guardar_codigo(contexto, CodigoProveedor{linea.cufe, linea.fecha_dian, true,
                                                 linea.codigo == "201" ? std::optional<int>(99)
                                                                       : std::nullopt});
    } catch (const CodigoNoValido& e) {
        // Pending, as for a refusal: the result file stays for the next run.
        fdm.escribe_error(error + e.what() +
                          ", respuesta: " + controles_visibles(lectura.ultima_linea));
        return;
    }
    enviar_adjuntos(
        contexto, componente,
        DatosAdjuntos{contexto.fila.fact_id, e.PREF, e.NUM, e.NUMERO, linea.campo10, e.email,
                      contexto.autorizacion.AUTO_TOKENEMP, contexto.autorizacion.AUTO_TOKENPSW,
                      contexto.fila.fact_trm, archivos_notas, crear_carpeta_adjuntos(carpeta)});
    borrar_archivo(archivo);
    borrar_archivo(resolver_ruta((carpeta / (factura + "_QR.txt")).string()));
}

}  // namespace fe::hka
