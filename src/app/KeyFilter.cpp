/*
 * Runs a caller's handler on key presses before the control itself handles them, through Qt event
 * filters. Each filter object is parented to the widget it watches, so it is deleted with that
 * widget and the bare new in the two functions below leaves nothing to free.
 */
#include "KeyFilter.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace orvalis {

namespace {

class KeyPressFilter final : public QObject {
public:
    KeyPressFilter(QWidget* control, std::function<void(QChar&)> handler)
        : QObject(control), handler_(std::move(handler)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that move the focus, delete or close act as ever: they type no character.
        static constexpr int passed[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Delete, Qt::Key_Escape};
        // Keys whose text is empty or longer than one character, such as arrows, also pass through
        // untouched.
        if (std::find(std::begin(passed), std::end(passed), key->key()) != std::end(passed) || key->text().size() != 1)
            return false;
        QChar typed = key->text().at(0);
        handler_(typed);
        // Only a null character consumes the key; any other character the handler writes is not
        // fed back into the event.
        return typed.isNull();
    }

private:
    std::function<void(QChar&)> handler_;
};

class KeyPreview final : public QObject {
public:
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
        : QObject(window), handler_(std::move(handler)) {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The handler decides only for key presses, so every other event reaches its target
        // unfiltered.
        return event->type() == QEvent::KeyPress && handler_(static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent*)> handler_;
};

} // namespace

void filterKeyPress(QWidget* control, std::function<void(QChar&)> handler) {
    new KeyPressFilter(control, std::move(handler));
}

void previewKeys(QWidget* window, std::function<bool(QKeyEvent*)> handler) { new KeyPreview(window, std::move(handler)); }

} // namespace orvalis
