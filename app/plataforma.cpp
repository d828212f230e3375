/*
 * Adapts Qt to machines without a display: one function picks the platform before the application
 * exists, one filters Qt's messages, and one tells afterwards whether the platform is an invisible
 * one.
 */
#include "app/plataforma.h"

#include <QGuiApplication>
#include <QString>
#include <cstdlib>

namespace fe {
namespace {

// A variable set to the empty text counts as not set.
bool definida(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v != nullptr && *v != '\0';
}

QtMessageHandler anterior = nullptr;

void filtrar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje) {
    if (tipo == QtWarningMsg &&
        (mensaje.startsWith(QLatin1String("This plugin does not support propagateSizeHints")) ||
         mensaje.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))) {
        return;
    }
    if (anterior != nullptr) {
        anterior(tipo, contexto, mensaje);
    }
}

}  // namespace

void silenciar_avisos_qt() {
    // Call it once: a second call would store filtrar as its own predecessor, and forwarding a
    // message would recurse without end.
    anterior = qInstallMessageHandler(filtrar);
}

void elegir_plataforma() {
    if (!definida("QT_QPA_PLATFORM") && !definida("DISPLAY") && !definida("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

bool sin_pantalla() {
    const QString nombre = QGuiApplication::platformName();
    return nombre == QLatin1String("offscreen") || nombre == QLatin1String("minimal");
}

}  // namespace fe
