/*
 * Gives each test its own Settings.ini in a temporary directory by redirecting the settings path
 * in SetUp and clearing the redirect in TearDown. Tests write the file first, then call start,
 * which creates the windows and shows the main window.
 */
#include "FormsFixture.h"

#include "app/OknoGlowne.h"
#include "settings/SettingsPath.h"

#include <QFile>
#include <QLocale>

namespace orvalis::test {

void FormsFixture::SetUp() {
    // Numbers are formatted with "." unless a test chooses another locale; none leaks into the next.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(dir.isValid());
    setSettingsPathOverride(settingsFile());
}

void FormsFixture::TearDown() {
    QLocale::setDefault(QLocale::c());
    // The windows are destroyed while the test's settings path is still in force; the redirect is
    // cleared only after that.
    destroyForms();
    setSettingsPathOverride(QString());
}

QString FormsFixture::settingsFile() const { return dir.filePath(QStringLiteral("Settings.ini")); }

void FormsFixture::writeSettings(const QByteArray& contents) {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray FormsFixture::readSettings() const {
    QFile file(settingsFile());
    // A file that cannot be opened, such as one never written, reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Forms& FormsFixture::start() {
    Forms& windows = createForms();
    windows.Form1->show();
    return windows;
}

} // namespace orvalis::test
