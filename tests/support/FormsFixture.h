#pragma once
// A fresh set of windows for each test, a Settings.ini of the test's own in a temporary
// directory, and recorded dialogs.

#include "RecordingDialogs.h"
#include "app/Forms.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvalis::test {

class FormsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the test's Settings.ini (before the main window is shown).
    void writeSettings(const QByteArray& contents);
    QByteArray readSettings() const;
    QString settingsFile() const;
    // Creates the windows and shows the main window, which reads the settings.
    Forms& start();

    QTemporaryDir dir;
    RecordingDialogs dialogs;
};

} // namespace orvalis::test
