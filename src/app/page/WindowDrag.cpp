#include "WindowDrag.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace orvalis {

namespace {

class WindowDrag : public QObject {
public:
    explicit WindowDrag(QWidget* surface) : QObject(surface), surface_(surface) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != surface_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!dragging_ || !(mouse->buttons() & Qt::LeftButton))
                return false;
            surface_->window()->move(mouse->globalPosition().toPoint() - grab_);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!dragging_)
                return false;
            dragging_ = false;
            return true;
        default:
            return false;
        }
    }

private:
    bool press(QMouseEvent* mouse) {
        // A press that a control passed on (a label, a lamp) is not a press on the background.
        if (mouse->button() != Qt::LeftButton || surface_->childAt(mouse->position().toPoint()))
            return false;
        QWidget* window = surface_->window();
        // The window manager moves the window where it can; elsewhere the moves are followed here.
        if (window->windowHandle() && window->windowHandle()->startSystemMove())
            return true;
        dragging_ = true;
        grab_ = mouse->globalPosition().toPoint() - window->pos();
        return true;
    }

    QWidget* surface_;
    bool dragging_ = false;
    QPoint grab_;
};

} // namespace

void dragWindowBy(QWidget* surface) {
    surface->installEventFilter(new WindowDrag(surface));
}

} // namespace orvalis
