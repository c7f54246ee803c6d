/*
 * Decides where Settings.ini lives: a path set by tests wins, then the file beside the executable,
 * then one under the user's generic config location, whose orvalis directory is created first so a
 * later write can make the file.
 */
#include "SettingsPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvalis {

namespace {
QString& overridePath() {
    static QString path;
    return path;
}
} // namespace

void setSettingsPathOverride(const QString& path) { overridePath() = path; }

QString settingsPath() {
    if (!overridePath().isEmpty())
        return overridePath();
    const QString besideExecutable = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Settings.ini"));
    const QFileInfo file(besideExecutable);
    const QFileInfo directory(QCoreApplication::applicationDirPath());
    // An existing file must itself be writable; a missing one needs a writable directory to be
    // created in.
    if ((file.exists() && file.isWritable()) || (!file.exists() && directory.isWritable()))
        return besideExecutable;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config + QStringLiteral("/orvalis"));
    return config + QStringLiteral("/orvalis/Settings.ini");
}

} // namespace orvalis
