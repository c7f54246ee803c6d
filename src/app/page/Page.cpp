/*
 * Ties each dialog to the main window's Exchange and to the family registry. family() looks up the
 * page's objectName, and handler() and the ask helpers name the sent frames by that family, so the
 * objectName given to the constructor decides it. Show and hide events run FormShow and FormClose.
 */
#include "Page.h"

#include "WindowDrag.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "modules/FamilyRegistry.h"

#include <QHideEvent>
#include <QShowEvent>

// The pictures live in the UI library's resources, which a static link keeps only when asked to.
static void loadPageResources() {
    Q_INIT_RESOURCE(resources);
}

namespace orvalis {

Page::Page(const char* objectName, QWidget* parent) : QDialog(parent) {
    // Loaded before the page's controls take their pictures from the resources.
    loadPageResources();
    setObjectName(QString::fromLatin1(objectName));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dragWindowBy(this);
}

QString Page::family() const {
    return registry::familyOfPage(objectName());
}

HandlerScope Page::handler(HandlerScope::Close close) const {
    return HandlerScope(exchange(), close, family());
}

Exchange& Page::exchange() {
    return forms().Form1->exchange;
}

void Page::fitToVisible(int margin) {
    QRect used;
    // isHidden rather than isVisible, because the children of a page not yet shown all report not
    // visible.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            used |= child->geometry();
    // A child at x 0 with width 300 has right() 299, so a margin of 10 gives a width of 310.
    setFixedSize(used.right() + 1 + margin, used.bottom() + 1 + margin);
}

void Page::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimized window; only
    // the program's own show or hide runs FormShow or FormClose.
    if (!event->spontaneous())
        FormShow();
}

void Page::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

} // namespace orvalis
