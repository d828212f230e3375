/*
 * Breaks a text into lines in the constructor and stacks them downwards, with the running sum of
 * their heights placing each next line and ending as the height of the block.
 */
#include "report/bloque_texto.h"

#include <QFontMetricsF>
#include <QTextLine>
#include <QTextOption>

namespace fe::report {

BloqueTexto::BloqueTexto(const QString& texto, const QFont& fuente, QPaintDevice* dispositivo,
                         double ancho, Qt::Alignment alineacion)
    : layout_(texto, fuente, dispositivo) {
    QTextOption opcion(alineacion);
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(opcion);
    renglon_ = QFontMetricsF(fuente, dispositivo).lineSpacing();
    layout_.beginLayout();
    for (QTextLine linea = layout_.createLine(); linea.isValid(); linea = layout_.createLine()) {
        // The width comes first because it decides how much text the line takes.
        linea.setLineWidth(ancho);
        linea.setPosition(QPointF(0, alto_));
        alto_ += linea.height();
    }
    layout_.endLayout();
}

void BloqueTexto::dibujar(QPainter& pintor, QPointF esquina) const {
    layout_.draw(&pintor, esquina);
}

}  // namespace fe::report
