#pragma once
// Saving an export of one of the tool's own windows: the user picks the file, it is written whole
// or not at all, and a failure is told with the file's name and the reason.

#include <QByteArray>
#include <QString>

namespace orvalis {

// `title` and `fileName` are the save dialog's caption and proposed name.
void saveExport(const QByteArray& bytes, const QString& title, const QString& fileName, const QString& filter);

} // namespace orvalis
