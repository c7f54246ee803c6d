#pragma once
// Rows packed with many small controls (action boxes, flags) set their texts a point smaller so
// that the captions fit the places the pages give them.

#include <QFont>

namespace orvalis {

template <class Widget> Widget* smallerText(Widget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() - 1);
    widget->setFont(font);
    return widget;
}

} // namespace orvalis
