// The password dialog and the serial-number dialog, the latter over the simulated USB device.

#include "UsbDialogFixture.h"

#include "Module.h"
#include "app/OknoGlowne.h"
#include "app/PasswordUnit.h"
#include "app/SNUnit.h"
#include "app/SettingsUnit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

class PasswordForm : public test::FormsFixture {};

TEST_F(PasswordForm, AcceptsOnlyTheExactEntries) {
    // Exactly two entries are accepted. A change of case, a trailing space, an empty entry and the
    // doubled symbol are each refused.
    struct {
        QString entry;
        bool accepted;
    } const cases[] = {
        {QStringLiteral("Kalorvent_47"), true}, {QStringLiteral("§"), true},
        {QStringLiteral("kalorvent_47"), false}, {QStringLiteral("Kalorvent_47 "), false},
        {QString(), false}, {QStringLiteral("§§"), false},
    };
    TPasswordForm* dialog = start().PasswordForm;
    for (const auto& c : cases) {
        // Clearing the messages first makes texts() hold only this showing's message.
        dialogs.messages.clear();
        showModal(dialog);
        EXPECT_EQ(dialog->PasswordEdit->text(), "") << "cleared at every showing";
        dialog->PasswordEdit->setText(c.entry);
        // Enter in the edit presses OK.
        QTest::keyClick(dialog->PasswordEdit, Qt::Key_Return);
        // Password is true only after an accepted entry. A refusal shows exactly one message, and
        // the dialog closes in both cases.
        EXPECT_EQ(dialog->Password, c.accepted) << c.entry.toStdString();
        EXPECT_EQ(dialogs.texts(), c.accepted ? QStringList() : QStringList({"Incorrect password"}));
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(dialog->PasswordEdit->echoMode(), QLineEdit::Password);
}

TEST_F(PasswordForm, ClosingWithoutOkLeavesPasswordFalse) {
    TPasswordForm* dialog = start().PasswordForm;
    // Password starts as true, so the check shows that closing resets it rather than keeping the
    // earlier value.
    dialog->Password = true;
    showModal(dialog);
    dialog->close();
    EXPECT_FALSE(dialog->Password);
}

class SNForm : public test::UsbDialogFixture {
protected:
    // Opens settings with a USB device of the given name, then presses Ctrl+S on that dialog,
    // which opens the serial-number dialog.
    TSNForm* open(const QString& name) {
        openSettings(usbSettings(name, velmPath));
        QTest::keyClick(forms().SettingsForm, Qt::Key_S, Qt::ControlModifier);
        return forms().SNForm;
    }
};

TEST_F(SNForm, ReadsAndWritesTheModulesSerialNumber) {
    TSNForm* dialog = open(VelmName);
    ASSERT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->ReadSNButton, Qt::LeftButton);
    EXPECT_EQ(dialog->SNEdit->text(), "000001");
    // The third byte counts the whole frame, here four bytes.
    EXPECT_EQ(lastRequest().toHex(' '), "10 ab 04 eb");

    dialog->SNEdit->clear();
    // Only digits, at most six of them.
    QTest::keyClicks(dialog->SNEdit, QStringLiteral("12a3 4567"));
    EXPECT_EQ(dialog->SNEdit->text(), "123456");
    QTest::mouseClick(dialog->WriteSNButton, Qt::LeftButton);
    EXPECT_EQ(dialog->SNEdit->text(), "Zapisano");
    // The frame is ten bytes long, so its length byte is 0x0a. Bytes 0x31 to 0x36 are the ASCII
    // digits typed, and afterwards the edit shows the Polish word for saved.
    EXPECT_EQ(lastRequest().toHex(' '), "10 ac 0a 31 32 33 34 35 36 f9");
    EXPECT_EQ(bus.module(0x10)->serialText(), "123456");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SNForm, WriteNeedsSixDigits) {
    TSNForm* dialog = open(VelmName);
    const size_t sent = hid.reports().size();
    // Five digits, an empty text, the confirmation word left by an earlier write, and a trailing
    // letter are each refused with one message.
    for (const char* entry : {"12345", "", "Zapisano", "12345x"}) {
        dialogs.messages.clear();
        dialog->SNEdit->setText(QString::fromLatin1(entry));
        QTest::mouseClick(dialog->WriteSNButton, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList({"Nieprawidłowy numer seryjny"})) << entry;
    }
    // No report reaches the device, and its serial number stays as it was.
    EXPECT_EQ(hid.reports().size(), sent);
    EXPECT_EQ(bus.module(0x10)->serialText(), "000001");
}

TEST_F(SNForm, DeviceWithoutAKnownFamilyKeepsByteZero) {
    TSNForm* dialog = open(QStringLiteral("VEAS-1_SN: 9"));
    // Byte zero is set by hand. For a name with no known family the read leaves it alone, so the
    // request still starts with 0x10.
    forms().Form1->TBuff[0] = 0x10;
    QTest::mouseClick(dialog->ReadSNButton, Qt::LeftButton);
    EXPECT_EQ(lastRequest().toHex(' '), "10 ab 04 eb");
    EXPECT_EQ(dialog->SNEdit->text(), "000001");
}

TEST_F(SNForm, FailuresAreToldInPolish) {
    TSNForm* dialog = open(VelmName);
    bus.faults().set(0x10, {sim::FaultKind::WrongChecksum});
    QTest::mouseClick(dialog->ReadSNButton, Qt::LeftButton);
    // A wrong checksum shows the Polish failure message and leaves the edit empty.
    EXPECT_EQ(dialogs.texts(), QStringList({"Połączenie nieudane"}));
    EXPECT_EQ(dialog->SNEdit->text(), "");

    dialogs.messages.clear();
    hid.unplug(velmPath);
    dialog->SNEdit->setText(QStringLiteral("654321"));
    QTest::mouseClick(dialog->WriteSNButton, Qt::LeftButton);
    // With the device unplugged, the write reports the missing device, then the failure, and keeps
    // the typed number in the edit.
    EXPECT_EQ(dialogs.texts(), QStringList({"Device not connected !!!", "Połączenie nieudane"}));
    EXPECT_EQ(dialog->SNEdit->text(), "654321");
}

} // namespace
