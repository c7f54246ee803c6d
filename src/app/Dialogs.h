#pragma once
// Every message box, Yes/No question, file-open dialog and modal page goes through here, so a
// test can record what the user would see and script the answers instead of blocking.

#include <QString>

class QDialog;
class QWidget;

namespace orvalis {

class Dialogs {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~Dialogs() = default;
    virtual void message(const QString& text, Icon icon, const QString& caption) = 0;
    // True for Yes.
    virtual bool question(const QString& text, const QString& caption) = 0;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString openFile(const QString& caption, const QString& directory, const QString& filter) = 0;
    virtual int showModal(QDialog* dialog) = 0;
    // Where to write a file the user saves; empty when cancelled.
    virtual QString saveFile(const QString& caption, const QString& path, const QString& filter);
};

// The dialogs in force: the real ones unless a test installed its own.
Dialogs& dialogs();
// Installs `replacement` (not owned); nullptr restores the real dialogs.
void setDialogs(Dialogs* replacement);

// The plain message of the tool: text only, the application's name as caption.
void showMessage(const QString& text, Dialogs::Icon icon = Dialogs::Icon::None, const QString& caption = {});
bool askYesNo(const QString& text, const QString& caption = {});
// The one way a page opens another page modally.
int showModal(QDialog* dialog);

} // namespace orvalis
