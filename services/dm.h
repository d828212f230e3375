#pragma once

#include <string>

#include "services/ajustes.h"
#include "services/db/conexion.h"
#include "services/db/resultset.h"
#include "services/reloj.h"
#include "services/text/monto.h"

namespace fe {

class Ui;

// The data module: the two connections, the configuration cache, messages and logs.
class Tfdm {
public:
    Tfdm(Ui& ui, Ajustes ajustes, const Reloj& reloj);
    Tfdm(const Tfdm&) = delete;
    Tfdm& operator=(const Tfdm&) = delete;

    db::Conexion ConGeneral;
    db::Conexion Norvia;
    db::ResultSet CConfiguracion;

    // Set at the start of every send run and never cleared.
    bool modo_envio = false;

    // Reloads the whole CONFIGURACION table into memory.
    void cargue_configuracion();
    // The value of (module, category, property), exact match; the configuration error box and the
    // empty text when the key is absent. Throws db::Error(uso) before the first load.
    std::string configuracion(const std::string& modulo, const std::string& categoria,
                              const std::string& propiedad);

    std::string numero_a_letras(Monto monto);

    // During a run: beep, status line and a line in INSTALL "\ERRORESFE.TXT"; before the first
    // run: a message box and nothing logged.
    void mensaje_FE(const std::string& texto);
    void mostrar_advertencia(const std::string& texto);
    // escribe_error of the window: a line in ERRORESREMESA.TXT beside the program.
    void escribe_error(const std::string& texto);
    // How many messages mensaje_FE and escribe_error have given: the run tells from it whether a
    // channel reported a failure for an invoice.
    long avisos_dados() const { return avisos_; }

    static std::string Htmlencode(const std::string& texto);
    static std::string Htmldecode(const std::string& texto);

    std::string diraplicacion();

    Ui& ui() { return ui_; }
    const Ajustes& ajustes() const { return ajustes_; }
    const Reloj& reloj() const { return reloj_; }

private:
    Ui& ui_;
    Ajustes ajustes_;
    const Reloj& reloj_;
    long avisos_ = 0;
};

}  // namespace fe
