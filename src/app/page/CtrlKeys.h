#pragma once
// A page's service commands on Ctrl and a key. The page sees the key before its controls, so the
// command also runs while a line edit has the focus (which would take Ctrl+D for itself), and
// only with exactly Ctrl held: Ctrl+Shift or Ctrl+Alt with the key does nothing.

#include <Qt>
#include <functional>

class QWidget;

namespace orvalis {

// Call once the page holds all its controls.
void onCtrlKey(QWidget* page, Qt::Key key, std::function<void()> command);

} // namespace orvalis
