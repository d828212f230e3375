#pragma once

#include <QTimer>
#include <chrono>

class QWidget;

namespace fe {

// Paints a window at most once every kIntervalo, however often its texts change: a run changes
// the progress texts several times per invoice, and painting each one cost more processor time
// than the run's own work. The controls always hold their latest state at once; only the painting
// waits, and what changed meanwhile is painted when the interval has passed, so the last text
// always reaches the screen.
class RitmoPintura {
public:
    static constexpr std::chrono::milliseconds kIntervalo{50};

    explicit RitmoPintura(QWidget& ventana);
    RitmoPintura(const RitmoPintura&) = delete;
    RitmoPintura& operator=(const RitmoPintura&) = delete;

    // The window's content changed: painted now, or once the interval since the last paint ends.
    void cambio();
    // Paints now what waits (a run or a sign-in ended: the program may be about to exit).
    void pintar_pendiente();

private:
    QWidget& ventana_;
    QTimer temporizador_;
    std::chrono::steady_clock::time_point ultima_{};
    bool retenida_ = false;  // painting held back until the timer fires
};

}  // namespace fe
