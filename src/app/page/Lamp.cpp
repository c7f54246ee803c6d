#include "Lamp.h"

#include <QEvent>
#include <QPainter>

namespace orvalis {

namespace {
QString colourWord(const QColor& colour) {
    if (colour == Lamp::Off)
        return QStringLiteral("gray: off");
    if (colour == Lamp::OutputOn)
        return QStringLiteral("yellow: output on");
    if (colour == Lamp::InputOn)
        return QStringLiteral("green: input on");
    return QStringLiteral("lit ") + colour.name();
}
} // namespace

Lamp::Lamp(QWidget* parent) : QWidget(parent) {
    // Presses fall through to the page, as on any other part of its background.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Pages name the lamp after building it; the name stands in for a meaning they do not give.
    connect(this, &QObject::objectNameChanged, this, &Lamp::describe);
    describe();
}

void Lamp::setMeaning(const QString& meaning) {
    meaning_ = meaning;
    describe();
}

void Lamp::setBrushColor(const QColor& color) {
    if (color_ == color)
        return;
    color_ = color;
    describe();
    update();
}

void Lamp::describe() {
    // A lamp tells its state by colour alone; screen readers get it in words.
    const QString what = meaning_.isEmpty() ? objectName() : meaning_;
    setAccessibleName(what + (isLit() ? QStringLiteral(": on") : QStringLiteral(": off")));
    setAccessibleDescription(QStringLiteral("Lamp, ") + colourWord(color_));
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
