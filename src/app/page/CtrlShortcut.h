#pragma once
// The service shortcuts of a page (Ctrl+D restores defaults, Ctrl+G, Ctrl+S, Ctrl+P open service
// pages): seen by the whole window, whichever control has the focus.

#include <Qt>
#include <functional>

class QWidget;

namespace orvalis {

// Runs `action` when Ctrl+`key` is pressed in `window` or in any control it holds now, before the
// control sees the key (a line edit would otherwise take Ctrl+D itself). The modifiers must be
// Ctrl alone: Ctrl+Shift+`key` does nothing. Call once the window's controls are built.
void onCtrlKey(QWidget* window, Qt::Key key, std::function<void()> action);

} // namespace orvalis
