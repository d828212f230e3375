#pragma once

#include <string>

#include "services/ajustes.h"
#include "services/reloj.h"

namespace fe {

class Ui;

// The one route of the program's messages and its two error logs. Texts are in the code page
// WIN1252.
class Avisos {
public:
    Avisos(Ui& ui, const Ajustes& ajustes, const Reloj& reloj);
    Avisos(const Avisos&) = delete;
    Avisos& operator=(const Avisos&) = delete;

    // From the first send run on, messages are logged instead of shown in a box; never undone.
    void empezar_envio() { en_envio_ = true; }
    bool en_envio() const { return en_envio_; }

    // During a run: beep, status line and a line in INSTALL "\ERRORESFE.TXT"; before the first
    // run: a message box and nothing logged.
    void aviso(const std::string& texto);
    // Beep and status line only.
    void advertencia(const std::string& texto);
    // A line in ERRORESREMESA.TXT beside the program.
    void error_envio(const std::string& texto);

private:
    Ui& ui_;
    const Ajustes& ajustes_;
    const Reloj& reloj_;
    bool en_envio_ = false;
};

}  // namespace fe
