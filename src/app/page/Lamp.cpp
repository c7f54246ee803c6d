#include "Lamp.h"

#include <QPainter>

namespace orvalis {

Lamp::Lamp(QWidget* parent) : QWidget(parent) {
    // Presses fall through to the page, as on any other part of its background.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Lamp::setBrushColor(const QColor& color) {
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(color_);
    const int side = std::min(width(), height()) - 2;
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

} // namespace orvalis
