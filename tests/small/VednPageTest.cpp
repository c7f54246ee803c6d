// The VEDN pages against the simulator: the main page's buttons, the settings page's show, the
// name read in the ANSI code page, the channel write with its bytes, and their failures.
#include "SmallPageFixture.h"

#include "VednModel.h"
#include "app/PasswordUnit.h"
#include "firmware/FirmwareUnit.h"
#include "link/Frame.h"
#include "link/SerialLink.h"
#include "modules/small/VEDNSettingsUnit.h"
#include "modules/small/VEDNUnit.h"
#include "support/AcceptingDialogs.h"

#include <QGroupBox>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// Fixture for the two VEDN pages: open() makes the settings page pageWindow, so edit, combo and
// found look up controls there, while main keeps the page it was opened from.
class VednPages : public SmallPageFixture {
protected:
    // Opens the main page, then the settings page from it.
    void open(const char* language = "ENG", Line line = Line::Tcp) {
        main = openPage("VEDN 0 VEDN\n", &TForm1::VEDNButton, &Forms::VEDNForm, language, line);
        press("SettingsButton");
        // Two dialogs by now, the main VEDN page and then the settings page its button opened, and
        // the last one must be the settings form.
        ASSERT_EQ(dialogs.opened.size(), 2u);
        ASSERT_EQ(dialogs.opened.back(), static_cast<QDialog*>(forms().VEDNSettingsForm));
        pageWindow = settings = forms().VEDNSettingsForm;
    }
    // The simulated module answers at 0x50, the same byte each expected request starts with.
    sim::VednModel& model() { return *bus.model<sim::VednModel>(0x50); }

    TVEDNForm* main = nullptr;
    TVEDNSettingsForm* settings = nullptr;
};

// The third byte, 22, is the frame's full length for a 16-byte field: four header bytes, sixteen
// name bytes, power and checksum. The checksum is computed while the last byte is still zero and
// then stored there.
Bytes channelFrame(uint8_t channel, const QByteArray& field, uint8_t power) {
    Bytes frame{0x50, 0x04, 22, channel};
    frame.insert(frame.end(), field.begin(), field.end());
    frame.push_back(power);
    frame.push_back(0);
    frame.back() = MakeCRC(frame);
    return frame;
}

// Opens the main page alone, without the settings page, and checks its Polish captions.
TEST_F(VednPages, MainPageLeadsToSettingsAndFirmware) {
    Forms& windows = serve("VEDN 0 VEDN\n", Line::Tcp, "POL");
    windows.Form1->VEDNButton->setEnabled(true);
    openFrom(windows.Form1->VEDNButton, windows.VEDNForm);
    EXPECT_EQ(windows.VEDNForm->windowTitle(), "VEDN");
    EXPECT_EQ(button("SettingsButton")->text(), "Ustawienia");
    EXPECT_EQ(button("WIFIButton")->text(), "WIFI");
    EXPECT_EQ(button("FirmwareButton")->text(), "Firmware");
    AcceptingDialogs answering;
    press("FirmwareButton");
    // Firmware stores the module's address in the main window and sends no request. The firmware
    // page is the second dialog opened.
    EXPECT_EQ(windows.Form1->DeviceAdress, 0x50);
    ASSERT_EQ(answering.opened.size(), 2u);
    EXPECT_EQ(answering.opened.back(), static_cast<QDialog*>(windows.FirmwareForm));
    EXPECT_TRUE(requests().empty());
}

TEST_F(VednPages, SettingsShowReadsNothingAndEmptiesNamesAndPercentLists) {
    open("POL");
    EXPECT_EQ(settings->windowTitle(), "VEDN Settings");
    EXPECT_EQ(found<QGroupBox>("Channel2")->title(), QString::fromUtf8("Kanał 2"));
    EXPECT_EQ(label("SensorPowerLabel1"), "Moc z sensora");
    edit("Name1Edit")->setText("kept?");
    combo("PercentCB2")->setCurrentIndex(4);
    settings->hide();
    // Calls the show handler directly after hiding, so the name typed and the percent chosen
    // before must be gone.
    settings->FormShow();
    for (const char* name : {"Name1Edit", "Name2Edit"})
        EXPECT_TRUE(edit(name)->text().isEmpty()) << name;
    for (const char* name : {"PercentCB1", "PercentCB2"}) {
        QComboBox* box = combo(name);
        ASSERT_EQ(box->count(), 100) << name;
        EXPECT_EQ(box->itemText(0), "1%");
        EXPECT_EQ(box->itemText(99), "100%");
        // Filled with 100 items, 1% to 100%, yet none chosen.
        EXPECT_EQ(box->currentIndex(), -1) << name;
        EXPECT_TRUE(box->currentText().isEmpty()) << name;
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(VednPages, ReadShowsTheNameUpToItsFirstZero) {
    open();
    struct Case {
        int channel;
        QByteArray field;
        const char* shown;
    };
    const Case cases[] = {
        {1, QByteArray("\xA3\xF3\x64\x9F\0xyz", 8), "Łódź"},
        {2, QByteArray("Sixteen letters!"), "Sixteen letters!"},
        {2, QByteArray(), ""},
    };
    for (const Case& c : cases) {
        // The model takes the zero-based channel, which is also the last byte of the read request
        // below. The name ends at its first zero byte, so the xyz after it is not shown, and an
        // empty field gives an empty edit.
        model().setNameField(c.channel - 1, c.field);
        clearLog();
        press(c.channel == 1 ? "Read1Button" : "Read2Button");
        EXPECT_EQ(requests(), std::vector<Bytes>{framed({0x50, 0x03, 0x05, uint8_t(c.channel - 1)})});
        EXPECT_EQ(edit(c.channel == 1 ? "Name1Edit" : "Name2Edit")->text(), QString::fromUtf8(c.shown));
    }
    // No answer, or one that ends inside the name: the edit keeps its text, no message.
    for (sim::Fault fault : {sim::Fault{sim::FaultKind::NoAnswer}, sim::Fault{sim::FaultKind::CutShort, 1, 2}}) {
        edit("Name1Edit")->setText("typed");
        bus.faults().set(0x50, fault);
        press("Read1Button");
        EXPECT_EQ(edit("Name1Edit")->text(), "typed");
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(VednPages, SaveWritesNameAndPowerLevel) {
    open();
    struct Case {
        int channel;
        const char* name;
        int item;
        QByteArray field;
        uint8_t power;
    };
    // Power is the combo index, so item 49 (50%) sends 49 and no choice (-1) sends 0xFF. Names are
    // cut or zero-padded to exactly sixteen bytes in the ANSI code page.
    const Case cases[] = {
        {2, "Lampa A", 49, QByteArray("Lampa A\0\0\0\0\0\0\0\0\0", 16), 49},
        {1, "Oświetlenie ogrodu", 99, QByteArray("O\x9Cwietlenie ogro", 16), 99},
        {1, "Żar", -1, QByteArray("\xAF\x61r\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0xFF},
    };
    for (const Case& c : cases) {
        const QByteArray k = QByteArray::number(c.channel);
        edit(("Name" + k + "Edit").constData())->setText(QString::fromUtf8(c.name));
        combo(("PercentCB" + k).constData())->setCurrentIndex(c.item);
        clearLog();
        press(("Save" + k + "Button").constData());
        // Exactly one write per Save, and the model stores both the name field and the power it
        // received.
        EXPECT_EQ(requests(), std::vector<Bytes>{channelFrame(uint8_t(c.channel - 1), c.field, c.power)}) << c.name;
        EXPECT_EQ(model().nameField(c.channel - 1), c.field);
        EXPECT_EQ(model().power(c.channel - 1), c.power);
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(VednPages, SaveWithoutAnAnswerSaysErrorInBothLanguages) {
    open("POL");
    bus.faults().set(0x50, {sim::FaultKind::NoAnswer});
    press("Save1Button");
    // The language changes between the two failures, and a missing answer and a bad checksum each
    // give a single Error message.
    forms().Form1->Language = QStringLiteral("ENG");
    bus.faults().set(0x50, {sim::FaultKind::WrongChecksum});
    press("Save2Button");
    EXPECT_EQ(messages(), (QStringList{"Error", "Error"}));
}

TEST_F(VednPages, EveryCommandClosesTheSerialPort) {
    open("ENG", Line::Com);
    for (const char* name : {"Read1Button", "Save2Button"}) {
        press(name);
        EXPECT_FALSE(forms().Form1->SerialPort->isOpen()) << name;
    }
    // One command byte per press, matching the byte after the address in the read and write frames
    // above.
    EXPECT_EQ(commands(), (Bytes{0x03, 0x04}));
}

} // namespace
} // namespace orvalis::test
