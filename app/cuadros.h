#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

class QWidget;

namespace fe {

// The program's modal boxes and its open dialog. With a display they are Qt dialogs; without one
// (offscreen) nobody could answer them, so their text goes to standard error (and to the run's log
// while a run is going) and the open dialog counts as cancelled.
class Cuadros {
public:
    Cuadros(bool sin_pantalla, std::ostream& salida_error);

    bool sin_pantalla() const { return sin_pantalla_; }
    // The window the boxes belong to, and their caption (UTF-8).
    void ventana(QWidget* ventana, std::string titulo);
    // While set, offscreen boxes are also written to this log (texts in WIN1252).
    void registro(std::function<void(const std::string&)> registro) {
        registro_ = std::move(registro);
    }

    // Texts in WIN1252.
    void mensaje(const std::string& texto);  // plain message box, one OK button
    void error(const std::string& texto);    // error box, one OK button
    // The application's standard error box for an error that nothing caught (the error's own
    // text, which may be WIN1252 or UTF-8).
    void error_estandar(const std::string& texto);
    // A PDF file chosen by the user (WIN1252), or nullopt.
    std::optional<std::string> abrir_pdf();

private:
    void escribir(const char* tipo, const std::string& texto_utf8,
                  const std::string& texto_win1252);

    bool sin_pantalla_;
    std::ostream& salida_error_;
    QWidget* ventana_ = nullptr;
    std::string titulo_;
    std::function<void(const std::string&)> registro_;
};

// The text of an error for display: kept when it is valid UTF-8, else taken as WIN1252.
std::string texto_error_utf8(const std::string& texto);

}  // namespace fe
