/*
 * Decides where Settings.ini lives: an override set by tests wins, otherwise the rule in
 * settingsPathFor chooses between the executable's folder and the user's configuration folder.
 * settingsPath also creates the chosen folder.
 */
#include "SettingsPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvalis {

namespace {
// Function-local static, so the value is set before first use whatever the order of static setup;
// empty means no override.
QString& overridePath() {
    static QString path;
    return path;
}
} // namespace

void setSettingsPathOverride(const QString& path) {
    overridePath() = path;
}

QString settingsPathFor(const QString& executableFolder, const QString& configFolder) {
    const QString inConfig = configFolder + QStringLiteral("/orvalis/Settings.ini");
    // An installed tool never writes among the system's files, even when run as root.
    const QString folder = QDir::cleanPath(executableFolder) + QLatin1Char('/');
    if (folder.startsWith(QLatin1String("/usr/")) || folder.startsWith(QLatin1String("/opt/")))
        return inConfig;
    const QString besideExecutable = QDir(executableFolder).filePath(QStringLiteral("Settings.ini"));
    const QFileInfo file(besideExecutable);
    const QFileInfo directory(executableFolder);
    // Either the file is already there and writable, or it is not there yet and the folder allows
    // creating it.
    if ((file.exists() && file.isWritable()) || (!file.exists() && directory.isWritable()))
        return besideExecutable;
    return inConfig;
}

QString settingsPath() {
    if (!overridePath().isEmpty())
        return overridePath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString path = settingsPathFor(QCoreApplication::applicationDirPath(), config);
    // Creates the folder that will hold the file, which matters for the configuration folder on
    // first run.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace orvalis
