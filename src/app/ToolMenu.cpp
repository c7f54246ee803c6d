/*
 * Puts the scan and monitor windows within reach of the main window: each entry of one table gets
 * a window shortcut and an item in a context menu built afresh on each request, with its caption
 * in the current language. Opening shows and raises the existing form.
 */
#include "ToolMenu.h"

#include "Forms.h"
#include "Language.h"
#include "OknoGlowne.h"
#include "MonitorForm.h"
#include "ScanForm.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

namespace orvalis {

namespace {
struct ToolWindow {
    const char* polish;
    const char* english;
    const char* shortcut;
    void (*open)();
};

const ToolWindow toolWindows[] = {
    {"Skanowanie magistrali...", "Bus scan...", "Ctrl+B", openScanWindow},
    {"Monitor ruchu...", "Traffic monitor...", "Ctrl+M", openMonitorWindow},
};

void showInFront(QWidget* window) {
    // A form not yet created is ignored; raise and activateWindow bring an open window forward.
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void openScanWindow() {
    showInFront(forms().ScanForm);
}

void openMonitorWindow() {
    showInFront(forms().MonitorForm);
}

void installToolMenu(TForm1& window) {
    for (const ToolWindow& tool : toolWindows) {
        auto* shortcut = new QShortcut(QKeySequence(QLatin1String(tool.shortcut)), &window);
        QObject::connect(shortcut, &QShortcut::activated, &window, tool.open);
    }
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack; exec blocks until an item is chosen or the menu closes.
    QObject::connect(&window, &QWidget::customContextMenuRequested, &window, [&window](const QPoint& at) {
        QMenu menu(&window);
        for (const ToolWindow& tool : toolWindows) {
            QAction* action = menu.addAction(languageText(tool.polish, tool.english), tool.open);
            action->setShortcut(QKeySequence(QLatin1String(tool.shortcut)));
        }
        menu.exec(window.mapToGlobal(at));
    });
}

} // namespace orvalis
