#pragma once
// Moving a window by pressing the left button on a page's background (or a group box of it), as
// if its caption had been pressed.

class QWidget;

namespace orvalis {

// Presses on `surface` itself, not on a control inside it, move `surface`'s window.
void dragWindowBy(QWidget* surface);

} // namespace orvalis
