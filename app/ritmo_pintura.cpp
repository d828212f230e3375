#include "app/ritmo_pintura.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace fe {

RitmoPintura::RitmoPintura(QWidget& ventana) : ventana_(ventana) {
    temporizador_.setSingleShot(true);
    QObject::connect(&temporizador_, &QTimer::timeout, [this] { pintar_pendiente(); });
    ventana_.installEventFilter(this);
}

void RitmoPintura::pintar_pendiente() {
    // Not the timer's state: a single-shot timer is no longer active when it calls this.
    if (!pendiente_) {
        return;  // nothing waits
    }
    pendiente_ = false;
    temporizador_.stop();
    forzar_ = true;
    // The window's painting of its dirty regions, at once and only them.
    QEvent pedido(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&ventana_, &pedido);
}

bool RitmoPintura::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != &ventana_ || evento->type() != QEvent::UpdateRequest) {
        return false;
    }
    const auto ahora = std::chrono::steady_clock::now();
    const auto pasado = ahora - ultima_;
    if (forzar_ || pasado >= kIntervalo) {
        forzar_ = false;
        pendiente_ = false;
        temporizador_.stop();
        ultima_ = ahora;
        return false;  // painted now
    }
    // Held back: the dirty regions stay marked and the timer asks again.
    pendiente_ = true;
    if (!temporizador_.isActive()) {
        temporizador_.start(std::chrono::ceil<std::chrono::milliseconds>(kIntervalo - pasado));
    }
    return true;
}

}  // namespace fe
