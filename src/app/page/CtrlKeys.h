#pragma once
// The service shortcuts of a page (Ctrl+D default settings, Ctrl+G the GUID page): exactly Ctrl
// and the letter, seen before the page's controls, so they work with the focus in an edit too
// (where a line edit would otherwise take Ctrl+D for itself).

#include <QKeySequence>
#include <functional>

class QWidget;

namespace orvalis {

// Runs `command` when Ctrl+`key`, with no other modifier, is pressed anywhere in `window`. Call
// it once the window's controls exist.
void onCtrlKey(QWidget* window, Qt::Key key, std::function<void()> command);

} // namespace orvalis
