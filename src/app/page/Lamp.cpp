#include "Lamp.h"

#include "app/Language.h"

#include <QEvent>
#include <QPainter>

namespace orvalis {

namespace {
QString colourWord(const QColor& colour) {
    if (colour == Lamp::Off)
        return languageText("szara: wyłączona", "gray: off");
    if (colour == Lamp::OutputOn)
        return languageText("żółta: wyjście włączone", "yellow: output on");
    if (colour == Lamp::InputOn)
        return languageText("zielona: wejście włączone", "green: input on");
    return languageText("świeci ", "lit ") + colour.name();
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
    setAccessibleName(what + (isLit() ? languageText(": włączone", ": on") : languageText(": wyłączone", ": off")));
    setAccessibleDescription(languageText("Lampka, ", "Lamp, ") + colourWord(color_));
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
