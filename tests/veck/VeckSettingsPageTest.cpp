// The VECK settings page against the simulator: what a showing reads for each channel count
// (also after a smaller module), the record in its controls, Save and its second Save, the
// offsets typed or none, the failures, Ctrl+D from anywhere on the page, and the status read
// when the page closes.
#include "VeckPageFixture.h"

#include "link/Frame.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// The settings page is opened from a connected VECK page; `pageWindow` decides which window press,
// label and button search, so it points at the settings page while that is open and back at the
// VECK page afterwards.
class VeckSettings : public VeckPageFixture {
protected:
    // Connects module `number` on the VECK page and opens the settings page from it.
    void openSettings(int number = 0) {
        // connectModule presses Connect on the VECK page, so the search window must be that page
        // first.
        pageWindow = page;
        connectModule(number);
        settings = forms().VECKSettingsForm;
        // Cleared before the settings page is shown, so requests() then holds only what the show
        // sends.
        clearLog();
        press("SettingsButton");
        pageWindow = settings;
    }
    void closeSettings() {
        settings->close();
        // Without this, later presses would search the closed settings page.
        pageWindow = page;
    }
    int rowsEnabled() {
        int rows = 0;
        for (int i = 0; i < veck::MaxRows; ++i)
            rows += settings->NameEdit[size_t(i)]->isEnabled() ? 1 : 0;
        return rows;
    }
    QLineEdit* edit(int k) { return settings->NameEdit[size_t(k - 1)]; }
    QComboBox* offset(int k) { return settings->OffsetCB[size_t(k - 1)]; }
    // A Save request as it goes on the wire, checksum included.
    static Bytes saveFrame(uint8_t address, int c, QByteArray name, uint8_t enable, uint8_t offsetIndex) {
        // Names are cut or padded with zeros to sixteen bytes: "CH1" becomes C, H, 1 and thirteen
        // zeros.
        name.resize(16, '\0');
        // Address, write command 0x03, length 23 and the channel index; 4 header bytes, 16 name
        // bytes, enable, offset and checksum make the 23, and the offset lands at byte 21.
        Bytes frame{address, 0x03, 23, uint8_t(c)};
        frame.insert(frame.end(), name.begin(), name.end());
        frame.insert(frame.end(), {enable, offsetIndex, 0});
        // The trailing zero only reserves the checksum byte, which the result of MakeCRC then
        // fills.
        frame.back() = MakeCRC(frame);
        return frame;
    }

    TVECKSettingsForm* settings = nullptr;
};

TEST_F(VeckSettings, ShowReadsTheRowsOfEachChannelCount) {
    struct Case {
        int number;
        int read;
        int enabled;
    };
    // Sixteen channels after six: the rows six disabled come back.
    const Case cases[] = {{0, 6, 6}, {3, 16, 16}, {1, 8, 8}, {2, 10, 10}, {4, 16, 16}, {5, 6, 16}, {0, 6, 6}};
    // Module 4 reports twelve channels and module 5 five: module 4 gets sixteen reads, module 5
    // six reads with all sixteen rows enabled.
    open("VECK 0 VECK-06L\nVECK 1 VECK-08ED\nVECK 2 VECK-10WD\nVECK 3 VECK-16W\n"
         "VECK 4 VECK-16W channels=12\nVECK 5 VECK-06WD channels=5\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        openSettings(c.number);
        const uint8_t address = uint8_t(0x30 + c.number);
        const auto sent = requests();
        // The show sends only name reads, one per read row, in index order from 0.
        ASSERT_EQ(sent.size(), size_t(c.read));
        for (int i = 0; i < c.read; ++i)
            EXPECT_EQ(sent[size_t(i)], framed({address, 0x02, 0x05, uint8_t(i)})) << i;
        EXPECT_EQ(rowsEnabled(), c.enabled);
        for (int k = 1; k <= 16; ++k) {
            // Rows past the read count show an empty edit, also after a module that filled them.
            EXPECT_EQ(edit(k)->text(), k <= c.read ? QStringLiteral("Sensor %1").arg(k) : "") << k;
            // Every offset list holds OffsetCount items whether its row is enabled or not.
            EXPECT_EQ(offset(k)->count(), veck::OffsetCount) << k;
            EXPECT_EQ(offset(k)->isEnabled(), k <= c.enabled) << k;
        }
        closeSettings();
    }
}

TEST_F(VeckSettings, RecordsInTheirControls) {
    open("VECK 0 VECK-06L\n", Line::Tcp, "POL");
    // The default locale is set to Polish so offset items read with a decimal comma, as "0,3".
    QLocale::setDefault(QLocale(QLocale::Polish));
    sim::VeckModel& veck = model();
    veck.setRecord(0, "Salon", 0, 0);
    veck.setRecord(1, "ABCDEFGHIJKLMNOP", 1, 20);
    veck.setRecord(2,
                   "\xA3\xF3"
                   "d\x9F",
                   7, 21);
    veck.setRecord(3, QByteArray("\0Behind", 7), 1, 0xFF);
    veck.setRecord(4, "Piec", 1, 13);
    openSettings();

    struct Row {
        const char* name;
        bool enabled;
        int index;
        const char* offset;
    };
    // Offset indexes run from -1 upwards in tenths: 0 is "-1", 10 is "0", 13 is "0,3", 20 is "1";
    // 21 and 0xFF lie past the list and leave no item chosen. An enable byte of 7 checks the box
    // like 1, and row 6 keeps the simulator's defaults.
    const Row rows[] = {
        {"Salon", false, 0, "-1"}, {"ABCDEFGHIJKLMNOP", true, 20, "1"}, {"Łódź", true, -1, ""},
        {"", true, -1, ""},        {"Piec", true, 13, "0,3"},           {"Sensor 6", true, 10, "0"},
    };
    for (int k = 1; k <= 6; ++k) {
        const Row& row = rows[k - 1];
        EXPECT_EQ(edit(k)->text(), QString::fromUtf8(row.name)) << k;
        EXPECT_EQ(settings->EnBox[size_t(k - 1)]->isChecked(), row.enabled) << k;
        EXPECT_EQ(offset(k)->currentIndex(), row.index) << k;
        EXPECT_EQ(offset(k)->currentText(), row.offset) << k;
    }
    EXPECT_EQ(button("Read1Button")->text(), "Odczytaj");
    EXPECT_EQ(button("Save16Button")->text(), "Zapisz");
    EXPECT_EQ(label("NameLabel"), "Nazwa");
    EXPECT_EQ(settings->windowTitle(), "VECK Settings");
}

TEST_F(VeckSettings, SaveSendsTheRecordAndASecondSaveTheSameName) {
    open("VECK 2 VECK-16W\n");
    openSettings(2);
    edit(2)->setText(QString::fromUtf8("Łazienka"));
    settings->EnBox[1]->setChecked(false);
    offset(2)->setCurrentIndex(13);
    clearLog();
    press("Save2Button");
    // The second Save sends the name that was saved, not the "Save OK" the edit now shows.
    press("Save2Button");
    // Row 2 is channel index 1; the name goes out in Windows-1250, its first letter as one byte,
    // with the box unchecked (0) and offset 13.
    const Bytes expected = saveFrame(0x32, 1,
                                     "\xA3"
                                     "azienka",
                                     0, 13);
    EXPECT_EQ(requests(), (std::vector<Bytes>{expected, expected}));
    EXPECT_EQ(edit(2)->text(), "Save OK");
    EXPECT_EQ(model(2).record(1).name, QByteArray("\xA3"
                                                  "azienka\0\0\0\0\0\0\0\0",
                                                  16));
    EXPECT_EQ(model(2).record(1).enable, 0);
    EXPECT_EQ(model(2).record(1).offsetIndex, 13);
    // Save ends with the serial port closed and TCP disconnected.
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());

    // A typed name is sent as typed, also the confirmation word itself.
    edit(2)->clear();
    // Typed through key clicks, this text equal to the confirmation word still goes out as the
    // name.
    QTest::keyClicks(edit(2), QStringLiteral("Save OK"));
    clearLog();
    press("Save2Button");
    EXPECT_EQ(requests().front(), saveFrame(0x32, 1, "Save OK", 0, 13));

    // Offsets: text typed equal to an item counts as it; other text or no choice sends 0xFF.
    struct Offset {
        int index;
        const char* typed;
        uint8_t sent;
    };
    // Index 4 with "0.3" typed sends 13, the item with that text; "0.35" matches no item and sends
    // 0xFF; no choice sends 0xFF; a plain choice of 20 sends 20.
    const Offset offsets[] = {{4, "0.3", 13}, {4, "0.35", 0xFF}, {-1, nullptr, 0xFF}, {20, nullptr, 20}};
    for (const Offset& o : offsets) {
        offset(3)->setCurrentIndex(o.index);
        if (o.typed)
            offset(3)->setEditText(QString::fromLatin1(o.typed));
        clearLog();
        press("Save3Button");
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests().front()[21], o.sent) << (o.typed ? o.typed : "chosen");
        EXPECT_EQ(model(2).record(2).offsetIndex, o.sent);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(VeckSettings, FailuresOfReadAndSave) {
    open("VECK 0 VECK-06L\n", Line::Tcp, "POL");
    openSettings();
    edit(1)->setText(QStringLiteral("Typed"));
    settings->EnBox[0]->setChecked(false);
    // The record changes behind the page, so a successful Read shows up in all three controls of
    // row 1.
    model().setRecord(0, "New", 1, 3);

    // A silent module or an answer that ends before its offset byte: the row keeps what it shows.
    for (sim::Fault fault : {sim::Fault{sim::FaultKind::NoAnswer}, sim::Fault{sim::FaultKind::CutShort, 1, 2}}) {
        bus.faults().set(0x30, fault);
        press("Read1Button");
        EXPECT_EQ(edit(1)->text(), "Typed");
        EXPECT_FALSE(settings->EnBox[0]->isChecked());
    }
    // Bytes that arrived count, whatever their checksum.
    bus.faults().set(0x30, {sim::FaultKind::WrongChecksum});
    // The record's offset index 3 shows as -1 + 0.3 = "-0.7", with a point in this test.
    press("Read1Button");
    EXPECT_EQ(edit(1)->text(), "New");
    EXPECT_TRUE(settings->EnBox[0]->isChecked());
    EXPECT_EQ(offset(1)->currentText(), "-0.7");
    EXPECT_TRUE(dialogs.messages.empty());

    // A Save nobody answers costs nothing typed.
    edit(1)->setText(QStringLiteral("Kept"));
    bus.faults().set(0x30, {sim::FaultKind::NoAnswer});
    // The silent Save reports "Brak komunikacji" and leaves the typed text in the edit.
    press("Save1Button");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Brak komunikacji")});
    EXPECT_EQ(edit(1)->text(), "Kept");
    // The repeated Save is answered: the edit shows the Polish confirmation and the model holds
    // the kept name.
    press("Save1Button");
    EXPECT_EQ(edit(1)->text(), QStringLiteral("Zapisano"));
    EXPECT_EQ(model().record(0).name.left(5), QByteArray("Kept\0", 5));
}

TEST_F(VeckSettings, ReadAndSaveCloseTheSerialPort) {
    open("VECK 0 VECK-06L\n", Line::Com);
    openSettings();
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    // The name reads still arrived before the show closed the port.
    EXPECT_EQ(edit(6)->text(), "Sensor 6");
    press("Save1Button");
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    EXPECT_EQ(edit(1)->text(), "Save OK");
}

TEST_F(VeckSettings, CtrlDWritesDefaultNamesFromAnyControl) {
    struct Case {
        int number;
        int saved;
    };
    // Module 0 has six channels; module 1 reports twelve yet gets sixteen writes.
    const Case cases[] = {{0, 6}, {1, 16}};
    open("VECK 0 VECK-06L\nVECK 1 VECK-16W channels=12\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        openSettings(c.number);
        // Row 1's box and offset are changed first, so the first write shows that Ctrl+D sends
        // each row's current enable and offset with the default name.
        settings->EnBox[0]->setChecked(false);
        offset(1)->setCurrentIndex(4);
        clearLog();
        // No: nothing is written.
        dialogs.answerNextQuestion(false);
        QTest::keyClick(edit(3), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Default settings???")});
        EXPECT_TRUE(requests().empty());
        // Yes, with the focus in a name edit, which would take Ctrl+D itself.
        dialogs.answerNextQuestion(true);
        QTest::keyClick(edit(3), Qt::Key_D, Qt::ControlModifier);
        const auto sent = requests();
        ASSERT_EQ(sent.size(), size_t(c.saved));
        const uint8_t address = uint8_t(0x30 + c.number);
        // Row 1 carries enable 0 and offset 4 from its controls; other rows keep the read values 1
        // and 10.
        EXPECT_EQ(sent.front(), saveFrame(address, 0, "CH1", 0, 4));
        for (int i = 1; i < c.saved; ++i)
            EXPECT_EQ(sent[size_t(i)], saveFrame(address, i, "CH" + QByteArray::number(i + 1), 1, 10)) << i;
        // Written rows show the confirmation; rows past the write count only get CH and their
        // number.
        for (int k = 1; k <= 16; ++k)
            EXPECT_EQ(edit(k)->text(), k <= c.saved ? QStringLiteral("Save OK") : QStringLiteral("CH%1").arg(k)) << k;
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Done")});
        closeSettings();
        // Cleared so the next case's exact comparisons see only its own dialogs.
        dialogs.questions.clear();
        dialogs.messages.clear();
    }
}

TEST_F(VeckSettings, OnlyCtrlAloneWithD) {
    open("VECK 0 VECK-06L\n");
    openSettings();
    clearLog();
    // Ctrl with Shift or Alt added asks nothing; a plain D is typed into the edit.
    QTest::keyClick(edit(1), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(settings, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    edit(2)->setFocus();
    edit(2)->clear();
    QTest::keyClick(edit(2), Qt::Key_D);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(edit(2)->text(), "d");
    // On the page itself, not only in an edit.
    dialogs.answerNextQuestion(false);
    // Ctrl+D on the page itself, with no edit taking it, also asks.
    QTest::keyClick(settings, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(dialogs.questions.size(), 1);
}

TEST_F(VeckSettings, ClosingReadsTheStatusOnce) {
    open("VECK 0 VECK-16W\n");
    for (bool escape : {false, true}) {
        openSettings();
        // Set after Connect's own status read, so only the read on close can bring them to the
        // VECK page.
        model().setTemperatureWord(0, 0x0198);
        model().setSensorPresent(3, false);
        clearLog();
        if (escape)
            QTest::keyClick(settings, Qt::Key_Escape);
        else
            settings->close();
        // The settings page closed without closeSettings, so the search window is reset here.
        pageWindow = page;
        EXPECT_EQ(requests(), std::vector<Bytes>{framed({0x30, 0x01, 0x04})}) << escape;
        EXPECT_EQ(temp(1), "25.5°C");
        EXPECT_FALSE(rowShown(4));
        // Reset so the next round's Connect shows other values and its checks depend on the read
        // on close again.
        model().setTemperatureWord(0, 0x0155);
        model().setSensorPresent(3, true);
    }
}

} // namespace
} // namespace orvalis::test
