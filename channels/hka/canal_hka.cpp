/*
 * Sends one invoice through the component and turns the way the call ended into a Resultado.
 * enviar reads the invoice's pieces and header, makes the folders, awaits the call in the helper
 * process and reads the result file left there; an accepted line becomes the code to store plus a
 * continuation that sends the attachments. completar takes up attachments an earlier run still
 * owed, without sending the invoice again. Both build their ComponenteHka from the settings, and
 * these objects share the channel's time counters and its count of time-outs.
 */
#include "channels/hka/canal_hka.h"

#include <optional>
#include <string>

#include "channels/comun/codigo_valido.h"
#include "channels/hka/adjuntos.h"
#include "channels/hka/avisos.h"
#include "channels/hka/carpetas.h"
#include "channels/hka/llamada_factura.h"
#include "channels/hka/protocolo.h"
#include "channels/hka/resultado.h"
#include "services/archivos.h"
#include "services/rutas.h"
#include "services/ui.h"

namespace fe::hka {
namespace {

namespace fs = std::filesystem;

// The texts are WIN1252 bytes. A literal is split after an escape when the next letter is a
// hexadecimal digit, since \xF3d would be read as one escape.
constexpr const char* kVendedor =
    "el c\xF3"
    "digo de vendedor \"";
constexpr const char* kCausaNombre =
    "\" no puede ser nombre de carpeta (est\xE1 vac\xEDo o contiene un separador de carpetas o "
    "\"..\")";
constexpr const char* kQuedanAdjuntos =
    " se env\xED"
    "an en el pr\xF3ximo env\xEDo";

// The result file, or nullopt when the component left none. One that exists but cannot be read
// ends the run.
std::optional<std::string> leer_archivo_resultado(const fs::path& archivo) {
    std::error_code ec;
    // With an error code the check does not throw; when it fails, exists gives false and the file
    // counts as missing.
    if (!fs::exists(archivo, ec)) {
        return std::nullopt;
    }
    return leer_archivo(archivo);
}

// The seller code and the user name become folder names under the program's folder: the cause
// when one cannot, else nullopt.
std::optional<std::string> nombres_no_validos(const EncabezadoHka& e, const std::string& usuario) {
    if (!nombre_de_carpeta_valido(e.VENDEDOR)) {
        return kVendedor + e.VENDEDOR + kCausaNombre;
    }
    if (!nombre_de_carpeta_valido(usuario)) {
        return "el usuario \"" + usuario + kCausaNombre;
    }
    return std::nullopt;
}

std::string juntar(const std::vector<std::string>& nombres) {
    std::string r;
    for (const std::string& n : nombres) {
        // The separator goes in only once there is text: "a" and "b" give "a, b", and an empty
        // list gives an empty text.
        r += r.empty() ? "" : ", ";
        r += n;
    }
    return r;
}

}  // namespace

CanalHka::CanalHka() : CanalHka(carpeta_programa() / "envio-fe-hka") {}

CanalHka::CanalHka(fs::path auxiliar) : auxiliar_(std::move(auxiliar)) {}

// Takes the settings as they stand at this moment. The result points at vigia_ and medidas_ of
// this channel and at the run's stop request, so it must not outlive them.
ComponenteHka CanalHka::componente(const ContextoCanal& contexto) {
    const Ajustes& a = contexto.servicios.ajustes;
    libreria_ = a.libreria_hka;
    return ComponenteHka(
        auxiliar_, a.libreria_hka,
        LimitesHka{std::chrono::seconds(a.tiempo_hka), std::chrono::seconds(a.tiempo_hka_parada),
                   contexto.parada, &vigia_},
        medidas_);
}

std::vector<std::string> CanalHka::nuevas_caidas() {
    if (!vigia_.nueva_caida()) {
        return {};
    }
    return {
        "Sin respuesta de la librer\xED"
        "a HKA " +
        libreria_ + " (tiempo agotado) en " + std::to_string(VigiaComponente::kFallosSeguidos) +
        " intentos seguidos: las dem\xE1s facturas de HKA quedan pendientes hasta el "
        "pr\xF3ximo env\xEDo"};
}

// A coroutine: it suspends at its one co_await while the helper runs, so contexto has to stay
// alive until the result is in and, through r.despues, until the attachments are sent. The early
// returns leave r.despues unset.
Tarea<Resultado> CanalHka::enviar(ContextoCanal& contexto) {
    Servicios& servicios = contexto.servicios;
    servicios.ui.set_top_caption("Enviando factura " + contexto.fila.pref_pre +
                                 contexto.fila.fact_numero + "...");
    const PiezasHka piezas = leer_piezas(contexto);
    const std::string url = servicios.configuracion.valor("FACTURACION", "FACTURAS",
                                                          "URL WEBSERVICE FACTURA ELECTRONICA");
    const long archivos_notas = contar_archivos_notas(contexto);
    const std::string bandera = bandera_adjuntos(servicios, archivos_notas);
    const EncabezadoHka e = leer_encabezado(contexto);
    // The result file's name uses NUM, the number as leer_encabezado rewrote it, while the
    // messages show NUMERO as the database gives it.
    const std::string factura = e.PREF + e.NUM;
    const std::string error =
        "Error enviando la Factura electr\xF3nica " + e.PREF + e.NUMERO + ": ";
    Resultado r;

    const std::string& usuario = contexto.sesion.usuario_actual;
    // Checked before any folder is made, because both names become part of the paths below.
    if (const std::optional<std::string> causa = nombres_no_validos(e, usuario)) {
        r.desenlace = NoEnviable{oculto_hka(contexto, error + *causa)};
        co_return r;
    }

    const ComponenteHka componente = this->componente(contexto);
    // Without a library there is nothing to call, so the answer comes before any folder is
    // created. A ResultadoLlamada made by hand lets describir word the cause as it does for a real
    // call.
    if (servicios.ajustes.libreria_hka.empty()) {
        r.desenlace = SinRespuesta{oculto_hka(
            contexto, error + componente.describir(
                                  ResultadoLlamada::de(ResultadoLlamada::Desenlace::sin_libreria),
                                  kEnviarCustom))};
        co_return r;
    }

    const fs::path carpeta = crear_carpeta_usuario(carpeta_programa(), e.VENDEDOR, usuario);
    std::vector<std::string> textos =
        argumentos_EnviarCustom(url, contexto.autorizacion, piezas, bandera, factura + ".txt");
    Tarea<ResultadoLlamada> llamar =
        componente.llamar_en(servicios.esperas, kEnviarCustom, std::move(textos), carpeta);
    const ResultadoLlamada llamada = co_await llamar;
    // Only a function that returned has its result file read; after any other ending, a file found
    // there could come from an earlier call.
    if (llamada.desenlace != ResultadoLlamada::Desenlace::hecha) {
        r.desenlace = SinRespuesta{
            oculto_hka(contexto, error + componente.describir(llamada, kEnviarCustom) +
                                     (llamada.desenlace == ResultadoLlamada::Desenlace::cortada
                                          ? "; la factura queda pendiente"
                                          : ""))};
        co_return r;
    }

    const fs::path archivo = resolver_ruta((carpeta / (factura + ".txt")).string());
    const std::optional<std::string> contenido = leer_archivo_resultado(archivo);
    // A missing file is handed on as empty text, so leer_resultado alone decides whether there is
    // an accepted line.
    const LecturaResultado lectura = leer_resultado(contenido.value_or(""), factura);
    if (!lectura.aceptada) {
        // The file stays: the next run's call replaces it, or reads it again.
        r.desenlace = Rechazada{oculto_hka(contexto, error + lectura.ultima_linea)};
        co_return r;
    }

    const LineaAceptada& linea = *lectura.aceptada;
    // Answer code "201" fills the last field with 99; any other code leaves it empty.
    const CodigoProveedor codigo{linea.cufe, linea.fecha_dian, true,
                                 linea.codigo == "201" ? std::optional<int>(99) : std::nullopt};
    // An accepted line can still carry a code that fails this check; then no code is handed over
    // and no attachment goes out.
    if (const std::optional<std::string> causa = causa_codigo_no_valido(codigo)) {
        // Pending, as for a refusal: the result file stays for the next run.
        r.desenlace = Rechazada{oculto_hka(
            contexto, error + *causa + ", respuesta: " + controles_visibles(lectura.ultima_linea))};
        co_return r;
    }
    // The result files belong to the invoice until it holds its code; the attachments are owed
    // from the commit on.
    const std::string en_carpeta = e.VENDEDOR + "\\" + usuario + "\\" + factura;
    // Both paths are relative to the program's folder: seller "07", user "ANA" and invoice "FE123"
    // give 07\ANA\FE123.txt and 07\ANA\FE123_QR.txt.
    r.desenlace = CodigoRecibido{
        codigo,
        Seguimiento{{ArchivoRestante{ArchivoRestante::Raiz::programa, en_carpeta + ".txt"},
                     ArchivoRestante{ArchivoRestante::Raiz::programa, en_carpeta + "_QR.txt"}},
                    linea.campo10,
                    adjuntos_debidos(servicios, archivos_notas)},
        std::nullopt};
    // The continuation can run after enviar has finished, so the closure holds copies of the
    // component, folder, header and data; only contexto is held by reference. It is mutable
    // because datos gets its folder inside.
    r.despues = continuar(
        [&contexto, componente, carpeta, e,
         datos = DatosAdjuntos{contexto.fila.fact_id, e.PREF, e.NUM, e.NUMERO, linea.campo10,
                               e.email, contexto.autorizacion.AUTO_TOKENEMP,
                               contexto.autorizacion.AUTO_TOKENPSW, contexto.fila.fact_trm,
                               archivos_notas, fs::path()}](AdjuntosDebidos* debidos) mutable {
            // Made before the check below, so an accepted invoice has its folder even when it owes
            // no attachments.
            datos.carpeta_adjuntos = crear_carpeta_adjuntos(carpeta);
            if (debidos == nullptr) {
                return;  // nothing owed: the entry is settled
            }
            enviar_adjuntos(contexto, componente, datos, *debidos);
            if (debidos->seguimiento().adeuda()) {
                error_hka(contexto, "Los adjuntos que faltan de la factura " + e.PREF + e.NUMERO +
                                        kQuedanAdjuntos);
            }
        });
    co_return r;
}

// Runs without suspending. The header and the count of note files are read again, while the
// journal entry's dato takes the place that field 10 of the result line has in enviar.
void CanalHka::completar(ContextoCanal& contexto, AdjuntosDebidos& debidos) {
    const EncabezadoHka e = leer_encabezado(contexto);
    const std::string error =
        "Error enviando los adjuntos pendientes de la factura " + e.PREF + e.NUMERO + ": ";
    const std::string& usuario = contexto.sesion.usuario_actual;
    // Returning here leaves debidos untouched, so the attachments remain owed.
    if (const std::optional<std::string> causa = nombres_no_validos(e, usuario)) {
        error_hka(contexto, error + *causa);
        return;
    }
    const ComponenteHka componente = this->componente(contexto);
    const fs::path carpeta = crear_carpeta_usuario(carpeta_programa(), e.VENDEDOR, usuario);
    const std::vector<std::string> enviados = enviar_adjuntos(
        contexto, componente,
        DatosAdjuntos{contexto.fila.fact_id, e.PREF, e.NUM, e.NUMERO, debidos.seguimiento().dato,
                      e.email, contexto.autorizacion.AUTO_TOKENEMP,
                      contexto.autorizacion.AUTO_TOKENPSW, contexto.fila.fact_trm,
                      contar_archivos_notas(contexto), crear_carpeta_adjuntos(carpeta)},
        debidos);
    // What went is reported; what failed has its error lines.
    const bool faltan = debidos.seguimiento().adeuda();
    // Some sent gives their list, with a note when others remain; none sent but some owed gives
    // the pending message; none sent and none owed gives no message.
    if (!enviados.empty()) {
        mensaje_hka(contexto,
                    e.PREF + e.NUMERO + ": adjuntos pendientes de un env\xEDo anterior enviados: " +
                        juntar(enviados) +
                        (faltan ? std::string("; los que faltan") + kQuedanAdjuntos : ""));
    } else if (faltan) {
        mensaje_hka(contexto, e.PREF + e.NUMERO +
                                  ": los adjuntos pendientes de un env\xEDo anterior" +
                                  kQuedanAdjuntos);
    }
}

}  // namespace fe::hka
