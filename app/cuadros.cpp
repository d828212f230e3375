/*
 * Shows texts and picks files through Qt dialogs or, without a display, writes the texts to a
 * stream and an optional log. Callers pass WIN1252, which is converted to UTF-8 for Qt and the
 * stream, while the log receives WIN1252. Only error_estandar accepts either encoding, and
 * texto_error_utf8 settles which one it got.
 */
#include "app/cuadros.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

#include "services/text/codigo.h"

namespace fe {
namespace {

QString q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Reads each lead byte to learn how many continuation bytes must follow; ASCII needs none, and an
// empty string passes.
bool utf8_valido(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t siguientes = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            siguientes = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            siguientes = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            siguientes = 3;
        } else if (c >= 0x80) {
            return false;
        }
        // The character needs siguientes + 1 bytes. WIN1252 "café" ends in E9, which announces two
        // more with only one byte left: 1 <= 2, so the text is refused and then converted from
        // WIN1252.
        if (s.size() - i <= siguientes) {
            return false;
        }
        for (std::size_t k = 1; k <= siguientes; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += siguientes + 1;
    }
    return true;
}

}  // namespace

std::string texto_error_utf8(const std::string& texto) {
    return utf8_valido(texto) ? texto : win1252_a_utf8(texto);
}

Cuadros::Cuadros(bool sin_pantalla, std::ostream& salida_error)
    : sin_pantalla_(sin_pantalla), salida_error_(salida_error) {}

// Until this is called, boxes have no parent and an empty caption.
void Cuadros::ventana(QWidget* ventana, std::string titulo) {
    ventana_ = ventana;
    titulo_ = std::move(titulo);
}

void Cuadros::escribir(const char* tipo, const std::string& texto_utf8,
                       const std::string& texto_win1252) {
    salida_error_ << "envio-fe: " << tipo << texto_utf8 << std::endl;
    // Empty when no log is set; calling it then would throw.
    if (registro_) {
        registro_(texto_win1252);
    }
}

void Cuadros::mensaje(const std::string& texto) {
    const std::string utf8 = win1252_a_utf8(texto);
    if (sin_pantalla_) {
        escribir("", utf8, texto);
        return;
    }
    QMessageBox::information(ventana_, q(titulo_), q(utf8), QMessageBox::Ok);
}

void Cuadros::error(const std::string& texto) {
    const std::string utf8 = win1252_a_utf8(texto);
    if (sin_pantalla_) {
        escribir("error: ", utf8, texto);
        return;
    }
    QMessageBox::critical(ventana_, q(titulo_), q(utf8), QMessageBox::Ok);
}

void Cuadros::error_estandar(const std::string& texto) {
    const std::string utf8 = texto_error_utf8(texto);
    if (sin_pantalla_) {
        // The incoming text may already be UTF-8, so the log's WIN1252 copy is made from the
        // settled text.
        escribir("error: ", utf8, utf8_a_win1252(utf8));
        return;
    }
    QMessageBox::critical(ventana_, q(titulo_), q(utf8), QMessageBox::Ok);
}

std::optional<std::string> Cuadros::abrir_pdf() {
    if (sin_pantalla_) {
        return std::nullopt;
    }
    const QString archivo = QFileDialog::getOpenFileName(ventana_, QString(), QString(),
                                                         QStringLiteral("Archivos pdf (*.pdf)"));
    if (archivo.isEmpty()) {
        return std::nullopt;
    }
    return utf8_a_win1252(archivo.toStdString());
}

}  // namespace fe
