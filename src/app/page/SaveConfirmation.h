#pragma once
// After a successful write some pages show a confirmation ("Zapisano", "Save OK") in the edit
// they wrote. The edit then still stands for the value written: a second Save writes that value
// again, never the confirmation text.

#include <QString>

class QLineEdit;

namespace orvalis {

// Shows `confirmation` in `edit` and remembers `written` until the edit's text changes.
void showSaveConfirmation(QLineEdit* edit, const QString& written, const QString& confirmation);

// What a Save of `edit` writes: the remembered value while the confirmation is shown, otherwise
// the edit's text.
QString valueToSave(const QLineEdit* edit);

} // namespace orvalis
