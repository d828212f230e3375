#include "app/ritmo_pintura.h"

#include <QWidget>

namespace fe {

RitmoPintura::RitmoPintura(QWidget& ventana) : ventana_(ventana) {
    temporizador_.setSingleShot(true);
    QObject::connect(&temporizador_, &QTimer::timeout, [this] { pintar_pendiente(); });
}

void RitmoPintura::cambio() {
    if (retenida_) {
        return;  // the timer paints it
    }
    const auto ahora = std::chrono::steady_clock::now();
    const auto pasado = ahora - ultima_;
    if (pasado >= kIntervalo) {
        ultima_ = ahora;
        ventana_.repaint();
        return;
    }
    // Disabled updates keep the message loop from painting the changes meanwhile.
    retenida_ = true;
    ventana_.setUpdatesEnabled(false);
    temporizador_.start(std::chrono::ceil<std::chrono::milliseconds>(kIntervalo - pasado));
}

void RitmoPintura::pintar_pendiente() {
    if (!retenida_) {
        return;
    }
    temporizador_.stop();
    retenida_ = false;
    ultima_ = std::chrono::steady_clock::now();
    ventana_.setUpdatesEnabled(true);
    ventana_.repaint();
}

}  // namespace fe
