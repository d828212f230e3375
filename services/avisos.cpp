/*
 * Routes messages according to en_envio_: aviso opens a box until empezar_envio is called, and
 * afterwards goes through advertencia and adds a log line. error_envio logs in either state. The
 * settings and clock are held by reference and must outlive this object.
 */
#include "services/avisos.h"

#include "services/diraplicacion.h"
#include "services/logs.h"
#include "services/rutas.h"
#include "services/ui.h"

namespace fe {

Avisos::Avisos(Ui& ui, const Ajustes& ajustes, const Reloj& reloj)
    : ui_(ui), ajustes_(ajustes), reloj_(reloj) {}

void Avisos::aviso(const std::string& texto) {
    if (!en_envio_) {
        ui_.message_box(texto);
        return;
    }
    advertencia(texto);
    agregar_linea_log(resolver_ruta(diraplicacion(ui_) + "\\ERRORESFE.TXT"), texto,
                      ajustes_.regional, reloj_);
}

void Avisos::advertencia(const std::string& texto) {
    ui_.beep();
    ui_.set_status(texto);
}

void Avisos::error_envio(const std::string& texto) {
    agregar_linea_log(carpeta_programa() / "ERRORESREMESA.TXT", texto, ajustes_.regional, reloj_);
}

}  // namespace fe
