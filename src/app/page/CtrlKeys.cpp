#include "CtrlKeys.h"

#include "app/KeyFilter.h"

#include <QKeyEvent>

namespace orvalis {

void onCtrlKey(QWidget* window, Qt::Key key, std::function<void()> command) {
    previewKeys(window, [key, command = std::move(command)](QKeyEvent* event) {
        if (event->key() != key || event->modifiers() != Qt::ControlModifier)
            return false;
        command();
        return true;
    });
}

} // namespace orvalis
