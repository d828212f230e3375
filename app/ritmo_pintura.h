#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QWidget;

namespace fe {

// Lets a window paint at most once every kIntervalo, however often its texts change: a run
// changes the progress texts several times per invoice, and painting each one cost more processor
// time than the run's own work. The controls always hold their latest state at once; a paint
// request that comes too soon waits until the interval has passed, and then paints what changed
// meanwhile, so the last text always reaches the screen. Painting goes through the window's
// update requests, which this watches.
class RitmoPintura : public QObject {
public:
    static constexpr std::chrono::milliseconds kIntervalo{50};

    explicit RitmoPintura(QWidget& ventana);

    // Paints now what waits (a run or a sign-in ended: the program may be about to exit).
    void pintar_pendiente();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget& ventana_;
    QTimer temporizador_;
    std::chrono::steady_clock::time_point ultima_{};
    bool forzar_ = false;     // the next request paints whatever the time
    bool pendiente_ = false;  // a request was held back
};

}  // namespace fe
