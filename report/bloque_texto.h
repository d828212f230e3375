#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QTextLayout>

namespace fe::report {

// A text laid out in a box of a given width: wrapped at word boundaries, and inside a word
// that is wider than the box (a CUFE), aligned left, right or centred. The same layout measures
// and draws, so that what is measured is what is drawn. Measures are in the device's dots.
class BloqueTexto {
public:
    BloqueTexto(const QString& texto, const QFont& fuente, QPaintDevice* dispositivo, double ancho,
                Qt::Alignment alineacion);
    BloqueTexto(const BloqueTexto&) = delete;
    BloqueTexto& operator=(const BloqueTexto&) = delete;

    double alto() const { return alto_; }
    // The height of one line of the font.
    double alto_renglon() const { return renglon_; }
    // Draws with the box's top left corner at esquina. Text stays text in a PDF.
    void dibujar(QPainter& pintor, QPointF esquina) const;

private:
    QTextLayout layout_;
    double alto_ = 0;
    double renglon_ = 0;
};

}  // namespace fe::report
