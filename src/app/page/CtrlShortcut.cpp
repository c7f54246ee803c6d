/*
 * Registers a Ctrl shortcut through previewKeys; returning true claims the key, false leaves it to
 * the window's controls.
 */
#include "CtrlShortcut.h"

#include "app/KeyFilter.h"

#include <QKeyEvent>

namespace orvalis {

void onCtrlKey(QWidget* window, Qt::Key key, std::function<void()> action) {
    previewKeys(window, [key, action = std::move(action)](QKeyEvent* event) {
        // The modifiers are compared whole, so a keypad key, which also carries
        // Qt::KeypadModifier, does not match.
        if (event->key() != key || event->modifiers() != Qt::ControlModifier)
            return false;
        action();
        return true;
    });
}

} // namespace orvalis
