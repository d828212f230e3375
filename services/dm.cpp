/*
 * Gives the program its settings, amounts in words and failure messages, all over one Ui, one
 * Ajustes and one clock. cargue_configuracion has to run first: configuracion searches the rows it
 * loaded, and numero_a_letras gets its three texts from there. mensaje_FE and escribe_error share
 * the counter avisos_, and modo_envio decides whether the former stops at a message box or leaves
 * a log line.
 */
#include "services/dm.h"

#include "services/db/error.h"
#include "services/diraplicacion.h"
#include "services/logs.h"
#include "services/numero_a_letras.h"
#include "services/rutas.h"
#include "services/text/escape.h"
#include "services/ui.h"

namespace fe {

Tfdm::Tfdm(Ui& ui, Ajustes ajustes, const Reloj& reloj)
    : ui_(ui), ajustes_(std::move(ajustes)), reloj_(reloj) {}

void Tfdm::cargue_configuracion() {
    CConfiguracion.abrir(Norvia, "SELECT * FROM CONFIGURACION");
    CConfiguracion.ultimo();
}

std::string Tfdm::configuracion(const std::string& modulo, const std::string& categoria,
                                const std::string& propiedad) {
    // A load that never happened is a caller's mistake and throws; a missing key is reported to
    // the user, and work goes on with an empty text.
    if (!CConfiguracion.activo()) {
        throw db::Error(db::TipoError::uso,
                        "CConfiguracion: la configuraci\xF3n no est\xE1 cargada");
    }
    if (!CConfiguracion.locate({{"CONF_MODULO", modulo},
                                {"CONF_CATEGORIA", categoria},
                                {"CONF_PROPIEDAD", propiedad}})) {
        ui_.error_box("No se encontr\xF3 la configuraci\xF3n " + propiedad);
        return "";
    }
    return CConfiguracion.campo("CONF_VALOR").texto();
}

std::string Tfdm::numero_a_letras(Monto monto) {
    if (monto <= Monto()) {
        return "";
    }
    const std::string moneda =
        configuracion("GENERAL", "GENERAL", "NOMBRE DE LA MONEDA A USAR EN LOS MONTOS EN LETRAS");
    const std::string final_ =
        configuracion("GENERAL", "GENERAL", "FINAL DE LA CADENA DE MONTOS EN LETRAS");
    const std::string fraccion =
        configuracion("GENERAL", "GENERAL", "FRACCION DE MONEDA EN MONTOS EN LETRAS");
    // All three texts are strings, so a swapped pair would compile: the cents' name goes before
    // the closing words here, though it is read after them.
    return fe::numero_a_letras(monto, moneda, fraccion, final_);
}

void Tfdm::mensaje_FE(const std::string& texto) {
    ++avisos_;
    if (!modo_envio) {
        ui_.message_box(texto);
        return;
    }
    mostrar_advertencia(texto);
    agregar_linea_log(resolver_ruta(diraplicacion() + "\\ERRORESFE.TXT"), texto, ajustes_.regional,
                      reloj_);
}

void Tfdm::mostrar_advertencia(const std::string& texto) {
    ui_.beep();
    ui_.set_status(texto);
}

void Tfdm::escribe_error(const std::string& texto) {
    ++avisos_;
    agregar_linea_log(carpeta_programa() / "ERRORESREMESA.TXT", texto, ajustes_.regional, reloj_);
}

std::string Tfdm::Htmlencode(const std::string& texto) {
    // Without fe:: the name would find this member first, and the call would recurse without end.
    return fe::Htmlencode(texto);
}

std::string Tfdm::Htmldecode(const std::string& texto) {
    return fe::Htmldecode(texto);
}

std::string Tfdm::diraplicacion() {
    return fe::diraplicacion(ui_);
}

}  // namespace fe
