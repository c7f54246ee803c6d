/*
 * Keeps a position clamped to a range for two focusless arrow buttons stacked in the widget; each
 * click moves it by one and emits which arrow was pressed, even at a limit.
 */
#include "UpDown.h"

#include <QToolButton>
#include <algorithm>

namespace orvalis {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, keeping std::clamp's range valid; the current
    // position is then re-clamped.
    maximum_ = std::max(minimum, maximum);
    setPosition(position_);
}

void UpDown::setPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDown::stepUp() {
    setPosition(position_ + 1);
    emit clicked(Button::Up);
}

void UpDown::stepDown() {
    setPosition(position_ - 1);
    emit clicked(Button::Down);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower arrow takes the remainder: a height of 21 gives 10 and 11 pixels.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace orvalis
