/*
 * Asks the dialogs for a path, then writes the bytes through QSaveFile, which replaces the target
 * only on commit. A failed write therefore leaves any existing file as it was.
 */
#include "ExportFile.h"

#include "app/Dialogs.h"
#include "app/Language.h"

#include <QSaveFile>

namespace orvalis {

void saveExport(const QByteArray& bytes, const QString& title, const QString& fileName, const QString& filter) {
    const QString path = dialogs().saveFile(title, fileName, filter);
    // An empty path means the dialog was cancelled: nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    // A short write counts as a failure too, and commit is then never reached.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        showMessage(languageText("Nie można zapisać pliku %1:\n%2", "Cannot write the file %1:\n%2")
                        .arg(path, file.errorString()),
                    Dialogs::Icon::Error);
}

} // namespace orvalis
