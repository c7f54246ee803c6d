#include "CtrlKeys.h"

#include "app/KeyFilter.h"

#include <QKeyEvent>

namespace orvalis {

void onCtrlKey(QWidget* page, Qt::Key key, std::function<void()> command) {
    previewKeys(page, [key, command = std::move(command)](QKeyEvent* event) {
        // The keypad flag says where a key is, not what is held.
        if (event->key() != key || (event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        command();
        return true;
    });
}

} // namespace orvalis
