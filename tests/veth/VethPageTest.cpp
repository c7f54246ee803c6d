// The VETH main page against the simulator: Connect with both variants and the variant rule, the
// name rows, every status text, the failures the page must survive, the address list, closing the
// link after each command, and the firmware page behind the password.
#include "VethPageFixture.h"
#include "app/OknoGlowne.h"
#include "firmware/VETHFirmwareUnit.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "support/AcceptingDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

class VethPage : public VethPageFixture {
protected:
    // The measured, set and output texts of row k.
    std::vector<QString> row(int k) {
        const QString n = QString::number(k);
        // Rows 1 and 2 name their output label "OUT", rows 3 to 8 "Out".
        const QString out = (k <= 2 ? QStringLiteral("OUT") : QStringLiteral("Out")) + n + QStringLiteral("Label");
        return {label(("Temp" + n + "Label").toLatin1()), label(("SetTemp" + n + "Label").toLatin1()),
                label(out.toLatin1())};
    }
    // This is true only when the header controls, row 8 and the first output label are all shown,
    // so it tests the whole eight-row area at once.
    bool channelAreaShown() {
        bool all = shown("ReadStatusButton") && shown("SettingsButton") && shown("GSMSettingsButton") &&
                   shown("NameLabel") && shown("TempLabel") && shown("SetTempLabel") && shown("OutLabel");
        for (const char* name : {"Name8Label", "Temp8Label", "SetTemp8Label", "Out8Label", "OUT1Label"})
            all = all && shown(name);
        return all;
    }
};

TEST_F(VethPage, ConnectEightChannelsReadsNamesAndEveryStatusText) {
    open("VETH 3 VETH_08W fw=1.5\n");
    EXPECT_FALSE(channelAreaShown());
    sim::VethModel& veth = model(3);
    veth.setName(1, "Salon");
    veth.setOutput(1, true);
    veth.setSensorPresent(2, false);
    veth.setTemperatureWord(3, 0xF000);
    veth.setTemperatureWord(4, 0xFFF8);
    veth.setSetWord(4, 2000);
    veth.setOutput(8, true);
    connectModule(3);

    // Firmware 1.5 shows its minor with two digits, as "1.05", and the text ends with a space.
    EXPECT_EQ(label("FWLabel"), "VETH_08W   FW: 1.05 ");
    EXPECT_EQ(page->ChannelNumber, 8);
    // The commands are one identify, eight name reads for indices 0 to 7, then one status read,
    // all sent to 0x23.
    Bytes expected{0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x03};
    EXPECT_EQ(commands(), expected);
    const auto sent = requests();
    for (uint8_t i = 0; i < 8; ++i)
        EXPECT_EQ(sent[1 + i], framed({0x23, 0x01, 0x05, i}));
    EXPECT_EQ(sent.back(), framed({0x23, 0x03, 0x04}));

    EXPECT_TRUE(channelAreaShown());
    EXPECT_EQ(label("Name1Label"), "Salon");
    EXPECT_EQ(label("Name8Label"), "Room 8");
    EXPECT_EQ(page->GSMSettingsButton->text(), "WIFI");
    EXPECT_FALSE(page->GSMSettingsButton->isEnabled());
    EXPECT_EQ(row(1), (std::vector<QString>{QString::fromUtf8("21.3°C"), QString::fromUtf8("21.5°C"), "ON"}));
    // No sensor and a failed sensor: no set temperature is shown.
    EXPECT_EQ(row(2), (std::vector<QString>{"---", "", "OFF"}));
    // Word 0xF000 shows "Error", and like a missing sensor it leaves the set temperature empty.
    EXPECT_EQ(row(3), (std::vector<QString>{"Error", "", "OFF"}));
    // The complement of 0xFFF8 is 0x0007: zero whole degrees and 7 sixteenths, which truncate to 4
    // tenths. A set word of 2000 shows as 20 with no decimal part.
    EXPECT_EQ(row(4), (std::vector<QString>{QString::fromUtf8("-0.4°C"), QString::fromUtf8("20°C"), "OFF"}));
    EXPECT_EQ(row(8), (std::vector<QString>{QString::fromUtf8("21.3°C"), QString::fromUtf8("21.5°C"), "ON"}));
}

TEST_F(VethPage, TwoChannelModuleFillsTwoRowsAndKeepsTheGsmCaption) {
    open("VETH 0 VETH_08W\nVETH 1 VETH_02GD fw=2.12\nVETH 2 VETH_02GD code=0x14\n", Line::Tcp, "ENG");
    connectModule(0);
    ASSERT_EQ(page->GSMSettingsButton->text(), "WIFI");
    model(1).setOutput(2, true);
    connectModule(1);
    EXPECT_EQ(label("FWLabel"), "VETH_02GD   FW: 2.12 ");
    EXPECT_EQ(page->ChannelNumber, 2);
    // The eight-channel Connect sends ten commands. The two-channel Connect adds identify, two
    // name reads and status.
    EXPECT_EQ(commands(), (Bytes{0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x03, 0x00, 0x01, 0x01, 0x03}));
    EXPECT_EQ(page->GSMSettingsButton->text(), "GSM");
    EXPECT_EQ(row(1), (std::vector<QString>{QString::fromUtf8("21.3°C"), QString::fromUtf8("21.5°C"), "OFF"}));
    EXPECT_EQ(row(2), (std::vector<QString>{QString::fromUtf8("21.3°C"), QString::fromUtf8("21.5°C"), "ON"}));
    // Rows past the channel count are shown, and empty after a module with more rows.
    for (int k = 3; k <= 8; ++k) {
        EXPECT_EQ(row(k), (std::vector<QString>{"", "", ""})) << k;
        EXPECT_EQ(label(("Name" + QByteArray::number(k) + "Label").constData()), "") << k;
        EXPECT_TRUE(shown(("Temp" + QByteArray::number(k) + "Label").constData())) << k;
    }

    // Channel code 2 wins over the eight-channel variant code.
    connectModule(2);
    EXPECT_EQ(label("FWLabel"), "VETH_02GD   FW: 2.05 ");
    EXPECT_EQ(page->ChannelNumber, 2);
}

TEST_F(VethPage, ConnectFailures) {
    open("VETH 0 VETH_08W code=1\nVETH 1 VETH_08W\n", Line::Com, "POL");
    connectModule(1);
    ASSERT_TRUE(channelAreaShown());

    // Without an answer to identify, only 0x00 is sent. The channel area is hidden, the name rows
    // are cleared and the serial port is closed.
    bus.faults().set(0x21, {sim::FaultKind::NoAnswer});
    clearLog();
    connectModule(1);
    EXPECT_EQ(label("FWLabel"), QString::fromUtf8("Błąd połączenia"));
    EXPECT_EQ(commands(), Bytes{0x00});
    EXPECT_FALSE(shown("ReadStatusButton"));
    EXPECT_EQ(label("Name1Label"), "");
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());

    // A module that names neither variant: the same text in both languages, nothing else read.
    clearLog();
    connectModule(0);
    // The text is English even though the page is in Polish.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Invalid device")});
    EXPECT_EQ(label("FWLabel"), "");
    EXPECT_EQ(commands(), Bytes{0x00});
    EXPECT_FALSE(shown("ReadStatusButton"));
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
}

TEST_F(VethPage, NameFailuresLeaveTheirRowEmptyAndTheOthersAreRead) {
    auto module = std::make_unique<BentVeth>(0, "VETH_08W");
    // Returning false leaves the model's own answer. Returning true with no answer set makes index
    // 1 silent. Indices 2 and 3 get an answer with the wrong command and a short frame.
    module->intercept = [](const sim::Request& request, std::optional<sim::Answer>& answer) {
        if (request.command() != 0x01 || request.payload()[0] == 0 || request.payload()[0] > 3)
            return false;
        if (request.payload()[0] == 2) // another command code
            answer = sim::Answer{sim::makeFrame(request.address(), 0x02, sim::Bytes(16, 'x'))};
        if (request.payload()[0] == 3) // a frame one byte short: its checksum is no name character
            answer = sim::Answer{sim::makeFrame(request.address(), 0x01, sim::Bytes(15, 'x'))};
        return true; // index 1: silence
    };
    place(std::move(module));
    open("");
    connectModule(0);
    EXPECT_EQ(label("Name1Label"), "Room 1");
    EXPECT_EQ(label("Name2Label"), "");
    EXPECT_EQ(label("Name3Label"), "");
    EXPECT_EQ(label("Name4Label"), "");
    EXPECT_EQ(label("Name5Label"), "Room 5");
    // Ten commands are one identify, eight names and one status, so no failed name is requested
    // again.
    EXPECT_EQ(commands().size(), 10u) << "one request a name, none asked again";
    EXPECT_EQ(row(1)[0], QString::fromUtf8("21.3°C"));
}

TEST_F(VethPage, StatusFailuresKeepTheLabels) {
    open("VETH 0 VETH_08W\n", Line::Com);
    connectModule(0);
    const auto before = row(1);
    model().setTemperatureWord(1, 0x0190);
    model().setOutput(1, true);

    // Neither fault changes row 1 or shows a message, even though the model now has a new
    // temperature and its output on.
    for (sim::Fault fault : {sim::Fault{sim::FaultKind::NoAnswer}, sim::Fault{sim::FaultKind::CutShort, 1, 2}}) {
        bus.faults().set(0x20, fault);
        press("ReadStatusButton");
        EXPECT_EQ(row(1), before);
        EXPECT_TRUE(dialogs.texts().isEmpty());
        EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    }

    // A sensor that goes away shows "---" and leaves the set temperature as it was.
    model().setSensorPresent(1, false);
    model().setSetWord(1, 1800);
    press("ReadStatusButton");
    // The output reads ON from the earlier setOutput. The set temperature keeps its previous 21.5
    // although the model's set word is now 1800.
    EXPECT_EQ(row(1), (std::vector<QString>{"---", QString::fromUtf8("21.5°C"), "ON"}));
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
}

TEST_F(VethPage, CaptionsInBothLanguagesAndTheDecimalComma) {
    // The Polish default locale is what turns the decimal point into a comma in the row texts
    // below.
    QLocale::setDefault(QLocale(QLocale::Polish));
    open("VETH 0 VETH_02GD\n", Line::Tcp, "POL");
    struct Caption {
        const char* control;
        const char* polish;
        const char* english;
    };
    const Caption captions[] = {
        {"AddrLabel", "Adres", "Address"},
        {"NameLabel", "Nazwa kanału", "Channel name"},
        {"TempLabel", "Temperatura zmierzona", "Temperature measured"},
        {"SetTempLabel", "Temperatura ustawiona", "Temperature set"},
        {"OutLabel", "Stan wyjścia", "Output status"},
    };
    const auto check = [&](bool polish) {
        EXPECT_EQ(page->windowTitle(), QString::fromUtf8(polish ? "Moduły VETH" : "VETH modules"));
        EXPECT_EQ(button("ReadFWButton")->text(), QString::fromUtf8(polish ? "Połącz" : "Connect"));
        EXPECT_EQ(button("SettingsButton")->text(), QString::fromUtf8(polish ? "Ustawienia" : "Settings"));
        EXPECT_EQ(button("FirmwareButton")->text(), "Firmware");
        EXPECT_EQ(button("ReadStatusButton")->text(), "Status");
        // These three captions are the same in both languages.
        EXPECT_EQ(button("GSMSettingsButton")->text(), "GSM");
        for (const Caption& c : captions)
            EXPECT_EQ(label(c.control), QString::fromUtf8(polish ? c.polish : c.english)) << c.control;
    };
    check(true);
    connectModule(0);
    EXPECT_EQ(row(1), (std::vector<QString>{QString::fromUtf8("21,3°C"), QString::fromUtf8("21,5°C"), "OFF"}));

    // Changing the main window's language and calling UpdateLanguage relabels the page that is
    // already open.
    forms().Form1->Language = QStringLiteral("ENG");
    forms().Form1->UpdateLanguage();
    check(false);
}

TEST_F(VethPage, EachCommandDisconnectsTcp) {
    open("VETH 0 VETH_02GD\nVETH 1 VETH_08W code=1\n");
    connectModule(0);
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());
    press("ReadStatusButton");
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());
    EXPECT_EQ(commands().back(), 0x03);

    // An unknown module closes only the serial port: the connection stays for the next command.
    connectModule(1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Invalid device")});
    EXPECT_TRUE(forms().Form1->TCPIP->isOpen());
    connectModule(0);
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());
}

TEST_F(VethPage, AddressChangeAndShowReset) {
    open("VETH 5 VETH_08W\n");
    connectModule(5);
    ASSERT_TRUE(channelAreaShown());
    page->AddrCB->setCurrentIndex(4);
    // Emitting activated, not just setting the index, is what clears the firmware text and shrinks
    // the window to 190 by 95.
    emit page->AddrCB->activated(4);
    EXPECT_EQ(label("FWLabel"), "");
    EXPECT_EQ(page->size(), QSize(190, 95));
    EXPECT_TRUE(channelAreaShown()) << "the channel area stays as it was";

    page->close();
    // Reopening over USB resets the address to 0 and disables the list and its label. It also
    // hides and clears the channel rows.
    forms().Form1->Polaczenie = QStringLiteral("USB");
    forms().Form1->VETHButton->click();
    EXPECT_EQ(page->AddrCB->currentIndex(), 0);
    EXPECT_FALSE(page->AddrCB->isEnabled());
    EXPECT_FALSE(page->AddrLabel->isEnabled());
    EXPECT_FALSE(channelAreaShown());
    EXPECT_EQ(label("Name1Label"), "");
    EXPECT_EQ(label("Temp1Label"), "");
    EXPECT_TRUE(shown("FirmwareButton"));
    EXPECT_EQ(page->ChannelNumber, 8) << "kept from the last Connect";
}

TEST_F(VethPage, FirmwareOpensBehindThePasswordForThisModule) {
    open("");
    // AcceptingDialogs answers the password prompt. The firmware page then takes its module number
    // from the address list, here 6.
    AcceptingDialogs answering;
    page->AddrCB->setCurrentIndex(6);
    EXPECT_EQ(openBehindPassword(answering, "FirmwareButton"), static_cast<QDialog*>(forms().VETHFirmwareForm));
    EXPECT_EQ(forms().VETHFirmwareForm->ModuleNumber, 6);
}

} // namespace
} // namespace orvalis::test
