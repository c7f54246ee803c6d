/*
 * Default Dialogs built on Qt message boxes and file dialogs, with one slot where a test can
 * install a replacement. The free functions all go through dialogs(), so a replacement set with
 * setDialogs receives every message, question, file request and modal page until nullptr restores
 * the Qt one.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace orvalis {

namespace {

class WidgetDialogs final : public Dialogs {
public:
    // An empty caption falls back to the application name. The active window becomes the parent;
    // when no window is active, the box has no parent.
    void message(const QString& text, Icon icon, const QString& caption) override {
        QMessageBox box(toQt(icon), caption.isEmpty() ? QApplication::applicationName() : caption, text,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    bool question(const QString& text, const QString& caption) override {
        return QMessageBox::question(QApplication::activeWindow(),
                                     caption.isEmpty() ? QApplication::applicationName() : caption, text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    QString openFile(const QString& caption, const QString& directory, const QString& filter) override {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, directory, filter);
    }
    int showModal(QDialog* dialog) override { return dialog->exec(); }

private:
    // Icon::None, and any value the switch does not return for, maps to NoIcon.
    static QMessageBox::Icon toQt(Icon icon) {
        switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
        }
        return QMessageBox::NoIcon;
    }
};

// A function-local static, so the Qt implementation is created on the first call, not at program
// start.
WidgetDialogs& realDialogs() {
    static WidgetDialogs instance;
    return instance;
}

// Not owned: the caller keeps the replacement alive for as long as it is installed.
Dialogs* installed = nullptr;

} // namespace

Dialogs& dialogs() {
    return installed ? *installed : realDialogs();
}

void setDialogs(Dialogs* replacement) {
    installed = replacement;
}

void showMessage(const QString& text, Dialogs::Icon icon, const QString& caption) {
    dialogs().message(text, icon, caption);
}

bool askYesNo(const QString& text, const QString& caption) {
    return dialogs().question(text, caption);
}

int showModal(QDialog* dialog) {
    // A null dialog never reaches the Dialogs in force and counts as Rejected.
    return dialog ? dialogs().showModal(dialog) : QDialog::Rejected;
}

// The base implementation opens the Qt save dialog directly, so a replacement that does not
// override saveFile gets that dialog too.
QString Dialogs::saveFile(const QString& caption, const QString& path, const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, path, filter);
}

} // namespace orvalis
