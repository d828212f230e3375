// The window's painting rate during a run: a burst of progress texts is painted at most once per
// interval, and the last text always reaches the screen.
#include "app/ritmo_pintura.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <chrono>

namespace fe {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A label that remembers how often it was painted and with which text.
class EtiquetaContada : public QLabel {
public:
    using QLabel::QLabel;
    int pinturas = 0;
    QString pintado;

protected:
    void paintEvent(QPaintEvent* evento) override {
        ++pinturas;
        pintado = text();
        QLabel::paintEvent(evento);
    }
};

class RitmoPinturaTest : public ::testing::Test {
protected:
    RitmoPinturaTest() {
        ventana_.resize(240, 40);
        etiqueta_->resize(240, 40);
        ventana_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana_));
        QTest::qWait(2 * RitmoPintura::kIntervalo.count());
    }

    // Texts given and painted at once each, as the run's progress texts are; the number of paints
    // allowed for the time the burst took.
    int rafaga(int textos) {
        const auto inicio = steady_clock::now();
        for (int i = 1; i <= textos; ++i) {
            etiqueta_->setText(QString::number(i));
            etiqueta_->repaint();
        }
        const auto duracion =
            std::chrono::duration_cast<milliseconds>(steady_clock::now() - inicio);
        return 1 + static_cast<int>(duracion / RitmoPintura::kIntervalo);
    }

    QWidget ventana_;
    EtiquetaContada* etiqueta_ = new EtiquetaContada(&ventana_);
    RitmoPintura ritmo_{ventana_};
};

TEST_F(RitmoPinturaTest, ABurstIsPaintedAtMostOncePerIntervalAndItsLastTextWhenTheIntervalEnds) {
    const int antes = etiqueta_->pinturas;
    const int permitidas = rafaga(300);
    EXPECT_LE(etiqueta_->pinturas - antes, permitidas);
    EXPECT_EQ(etiqueta_->text(), "300");  // the control itself holds the latest text at once

    QTest::qWait(3 * RitmoPintura::kIntervalo.count());
    EXPECT_EQ(etiqueta_->pintado, "300");
}

TEST_F(RitmoPinturaTest, TheEndOfARunPaintsWhatWaitsAtOnce) {
    rafaga(300);
    ritmo_.pintar_pendiente();
    EXPECT_EQ(etiqueta_->pintado, "300");
}

}  // namespace
}  // namespace fe
