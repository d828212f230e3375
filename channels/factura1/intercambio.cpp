#include "channels/factura1/intercambio.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "channels/comun/claves.h"
#include "channels/comun/codigo_valido.h"
#include "channels/comun/intercambio_rest.h"
#include "channels/comun/json.h"
#include "channels/factura1/cabeceras.h"
#include "services/archivos.h"
#include "services/rutas.h"
#include "services/text/base64.h"
#include "services/text/codigo.h"
#include "services/ui.h"

namespace fe::factura1 {
namespace {

namespace fs = std::filesystem;

// The exchange of one invoice, step by step; each step says whether the next one is made. It
// outlives the call that made it when the invoice's attachment follows its stored code.
class Intercambio {
public:
    Intercambio(ContextoCanal& contexto, TransporteHttp& transporte,
                const DocumentoFactura1& documento)
        : c_(contexto),
          servicios_(contexto.servicios),
          rest_(transporte, contexto.servicios, {contexto.autorizacion.AUTO_TOKENPSW}),
          pref_(documento.pref),
          numero_(documento.numero),
          num_(documento.num),
          url_(contexto.autorizacion.AUTO_URL),
          host_(contexto.servicios.ajustes.host_factura1),
          instalacion_(contexto.servicios.instalacion()) {}

    // The invoice's result; the attachment is left to adjuntar(), once its code is stored.
    Tarea<Resultado> ejecutar(const DocumentoFactura1& documento) {
        Resultado r;
        if (!co_await autenticar(r) || !co_await enviar_factura(documento, r)) {
            co_return r;
        }
        const AccionRespuesta accion = accion_respuesta(respuesta_.texto);
        escribir_respuesta(archivo_facturacion("FV"), respuesta_.texto);
        if (accion.cufe.empty()) {
            // A refusal, or neither a code nor a refusal: the invoice stays pending, and says so.
            r.desenlace = Rechazada{mensaje(accion.mensaje
                                                ? *accion.mensaje
                                                : ": " + sin_estado_del_proceso(respuesta_.texto))};
            co_return r;
        }
        const CodigoProveedor codigo{accion.cufe, std::nullopt, true, std::nullopt};
        if (const std::optional<std::string> causa = causa_codigo_no_valido(codigo)) {
            // The answer file stays, as for any answer that stored no CUFE.
            r.desenlace = Rechazada{mensaje(
                ": " + *causa + ", respuesta: " + controles_visibles(cita(respuesta_.texto)))};
            co_return r;
        }
        // The answer file stays only while the invoice has no code: the store step removes it
        // once the code is committed, and a run after a crash in between removes it with the
        // journal entry.
        std::optional<std::string> aviso;
        if (accion.mensaje) {
            aviso = mensaje(*accion.mensaje);
        }
        r.desenlace =
            CodigoRecibido{codigo,
                           Seguimiento{{ArchivoRestante{ArchivoRestante::Raiz::instalacion,
                                                        "Facturacion\\FV" + pref_ + num_ + ".TXT"}},
                                       "",
                                       ""},
                           std::move(aviso)};
        co_return r;
    }

    Tarea<> adjuntar(const std::string& cufe) {
        if (servicios_.configuracion.valor("FACTURACION", "FACTURAS",
                                           "ANEXAR DOCUMENTO PDF A LA FACTURA ELECTRONICA") !=
            "SI") {
            co_return;
        }
        const std::optional<std::string> nombre = servicios_.ui.open_pdf_dialog();
        if (!nombre || nombre->empty()) {
            co_return;
        }
        // The dialog's name is WIN1252 text; the file system's names are UTF-8.
        const fs::path archivo(win1252_a_utf8(*nombre));
        std::error_code ec;
        if (!fs::is_regular_file(archivo, ec)) {
            co_return;
        }
        const std::string contenido = base64(leer_archivo(archivo));

        PeticionHttp adjunto =
            peticion(Operacion::adjunto, cuerpo_adjunto(contenido, *nombre, cufe),
                     "Envio Adjunto " + prefijo());
        respuesta_ = co_await rest_.llamar(std::move(adjunto));
        if (!respuesta_.aceptada()) {
            avisar(": " + no_aceptada());
            co_return;
        }
        escribir_respuesta(archivo_facturacion("Adj"), respuesta_.texto);
        const std::string error = error_adjunto(respuesta_.texto);
        if (!error.empty()) {
            avisar(": Error enviando adjunto: " + error);
        }
    }

private:
    // A failed call: refused by the provider, or no answer at all.
    void fallo(Resultado& r, std::string aviso) const {
        if (respuesta_.fallo.empty()) {
            r.desenlace = Rechazada{std::move(aviso)};
        } else {
            r.desenlace = SinRespuesta{std::move(aviso)};
        }
    }

    Tarea<bool> autenticar(Resultado& r) {
        std::string cuerpo =
            cuerpo_autenticacion(c_.autorizacion.AUTO_TOKENEMP, c_.autorizacion.AUTO_TOKENPSW);
        std::vector<std::string> cabeceras = cabeceras_autenticacion(host_, largo_utf8(cuerpo));
        PeticionHttp ingreso{.perfil = Perfil::formulario,
                             .url = url_,
                             .cuerpo = std::move(cuerpo),
                             .cabeceras = std::move(cabeceras),
                             .primera_linea_log = "Autenticacion envio de FACTURA " + prefijo()};
        respuesta_ = co_await rest_.llamar(std::move(ingreso));
        if (!respuesta_.aceptada()) {
            fallo(r, mensaje(": Error, respuesta:" + std::to_string(respuesta_.estado) + "-" +
                             no_aceptada()));
            co_return false;
        }
        token_ = token_autenticacion(respuesta_.texto);
        rest_.agregar_secreto(token_);
        if (token_.empty()) {
            // Not quoted: the answer may carry a token under a key this reader does not know.
            r.desenlace = Rechazada{
                mensaje(": respuesta de autenticaci\xF3n del proveedor sin token; la factura queda "
                        "pendiente")};
            co_return false;
        }
        co_return true;
    }

    // A request after the sign-in, with its token.
    PeticionHttp peticion(Operacion operacion, std::string cuerpo,
                          std::string primera_linea) const {
        std::vector<std::string> cabeceras =
            cabeceras_envio(operacion, host_, token_, largo_utf8(cuerpo));
        return PeticionHttp{.url = url_,
                            .cuerpo = std::move(cuerpo),
                            .cabeceras = std::move(cabeceras),
                            .primera_linea_log = std::move(primera_linea)};
    }

    Tarea<bool> enviar_factura(const DocumentoFactura1& documento, Resultado& r) {
        PeticionHttp factura =
            peticion(Operacion::envio,
                     cuerpo_factura(c_.autorizacion.AUTO_TOKENEMP, c_.autorizacion.AUTO_TOKENPSW,
                                    documento.base64),
                     "Envio de FACTURA " + prefijo());
        respuesta_ = co_await rest_.llamar(std::move(factura));
        if (!respuesta_.aceptada()) {
            fallo(r, mensaje(": " + no_aceptada()));
            co_return false;
        }
        co_return true;
    }

    // A message about this invoice: its prefix and number first, the exchange's secrets hidden.
    std::string mensaje(const std::string& resto) const { return rest_.ocultar(prefijo() + resto); }
    // The same, given at once (what the attachment's exchange reports).
    void avisar(const std::string& resto) const { rest_.mensaje(prefijo() + resto); }

    // What a message says of a call that was not accepted: the answer decoded, or the cause of a
    // transfer that brought none.
    std::string no_aceptada() const { return texto_no_aceptada(respuesta_); }

    // Answer files are a record for the user; a file that cannot be written is passed over. A
    // credential the provider echoes is hidden there as in the log and the messages.
    void escribir_respuesta(const fs::path& archivo, const std::string& respuesta) {
        reemplazar_archivo(archivo, rest_.ocultar(texto_archivo_respuesta(respuesta)));
    }

    std::string prefijo() const { return pref_ + numero_; }
    fs::path archivo_facturacion(const std::string& inicio) const {
        return resolver_ruta(instalacion_ + "\\Facturacion\\" + inicio + pref_ + num_ + ".TXT");
    }

    ContextoCanal& c_;
    Servicios& servicios_;
    IntercambioRest rest_;
    const std::string pref_;
    const std::string numero_;
    const std::string num_;
    const std::string& url_;
    const std::string host_;
    const std::string instalacion_;
    std::string token_;
    Respuesta respuesta_;
};

}  // namespace

Tarea<Resultado> intercambiar(ContextoCanal& contexto, TransporteHttp& transporte,
                              const DocumentoFactura1& documento) {
    if (contexto.autorizacion.AUTO_URL.empty()) {
        co_return Resultado{};
    }
    auto intercambio = std::make_unique<Intercambio>(contexto, transporte, documento);
    Resultado r = co_await intercambio->ejecutar(documento);
    if (const auto* recibido = std::get_if<CodigoRecibido>(&r.desenlace)) {
        // The attachment goes with the stored code.
        r.despues = continuar([intercambio = std::move(intercambio), cufe = recibido->codigo.cufe](
                                  AdjuntosDebidos*) { return intercambio->adjuntar(cufe); });
    }
    co_return r;
}

std::string cuerpo_autenticacion(const std::string& usuario, const std::string& clave) {
    return "{ \"username\": \"" + escapar_json(usuario) + "\", \"password\": \"" +
           escapar_json(clave) + "\"}";
}

std::string cuerpo_factura(const std::string& usuario, const std::string& clave,
                           const std::string& base64_documento) {
    return "{ \"usuario\": \"" + escapar_json(usuario) + "\", \"contrasena\": \"" +
           escapar_json(clave) + "\", \"sucursal\": \"\", \"base64doc\": \"" + base64_documento +
           "\" }";
}

std::string cuerpo_adjunto(const std::string& base64_archivo, const std::string& nombre,
                           const std::string& cufe) {
    return "{ \"base64\": \"" + base64_archivo + "\", \"nombre\": \"" + escapar_json(nombre) +
           "\", \"cufe\": \"" + cufe + "\" }";
}

}  // namespace fe::factura1
