// The VEAS main page against the simulator: Connect and its three exchanges, the alarm and output
// buttons with their bytes on the wire, voltage and temperature texts in both languages, the
// connection error of each command, the two page sizes, and the rules for the serial port and
// the TCP connection.
#include "VeasPageFixture.h"
#include "support/AcceptingDialogs.h"

#include "VeasModel.h"
#include "app/OknoGlowne.h"
#include "app/PasswordUnit.h"
#include "firmware/FirmwareUnit.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "modules/veas/VEASUnit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// The page size before any Connect, and after a Connect that gets all its answers.
const QSize collapsed(245, 111);
const QSize expanded(371, 438);

class VeasPage : public VeasPageFixture {
protected:
    // Serves the bus text over the given line and language and opens the main VEAS page.
    // connectModule picks an entry of the address box and presses Connect.
    void open(const char* busText, Line line = Line::Tcp, const char* language = "ENG") {
        Forms& windows = serve(busText, line, language);
        page = windows.VEASForm;
        openFrom(windows.Form1->VEASButton, page);
    }
    void connectModule(int number = 0) {
        page->AddrCB->setCurrentIndex(number);
        press("ConnectButton");
    }
    // The command area counts as shown only when all five controls are visible.
    bool commandAreaShown() {
        return shown("AlarmONButton") && shown("TestModeButton") && shown("OutputsGB") && shown("AnalogGB") &&
               shown("TempGB");
    }

    TVEASForm* page = nullptr;
};

// Module 2 answers at 0xC2. Connect sends 0x00, then 0x05, then 0x23, and only then does the page
// grow. fw=1.7 shows as "1.07", an analog 4095 as "15.2 V" and 0 as "0 V", and the temperature
// word 0x0198 as "25.5°C".
TEST_F(VeasPage, ConnectIdentifiesExpandsAndReadsVoltagesAndTemperature) {
    open("VEAS 2 VEAS-06 fw=1.7\n");
    EXPECT_EQ(page->size(), collapsed);
    EXPECT_FALSE(commandAreaShown());
    model(2).setAnalog(4095, 0);
    model(2).setTemperatureWord(0x0198);
    connectModule(2);
    EXPECT_EQ(label("FWLabel"), "VEAS_06   FW: 1.07 ");
    EXPECT_EQ(requests(),
              (std::vector<Bytes>{framed({0xC2, 0x00, 0x04}), framed({0xC2, 0x05, 0x04}), framed({0xC2, 0x23, 0x04})}));
    EXPECT_EQ(page->size(), expanded);
    EXPECT_TRUE(commandAreaShown());
    EXPECT_EQ(label("VINLabel"), "15.2 V");
    EXPECT_EQ(label("VBATLabel"), "0 V");
    EXPECT_EQ(label("TempLabel"), QString::fromUtf8("25.5°C"));
    EXPECT_TRUE(button("Out2ONButton")->isEnabled());
}

TEST_F(VeasPage, CaptionsAndTextsInPolish) {
    // The captions are checked before any Connect. temp=off and temp=error give the two sensor
    // texts, and module 5 is not on the bus, so its Connect shows the connection error.
    open("VEAS 0 VEAS-06 temp=off\nVEAS 1 VEAS-06 temp=error\n", Line::Tcp, "POL");
    EXPECT_EQ(page->windowTitle(), "VEAS");
    struct Caption {
        const char* control;
        const char* text;
    };
    for (const Caption& c :
         {Caption{"ConnectButton", "Połącz"}, Caption{"OptionsButton", "Ustawienia"},
          Caption{"AlarmONButton", "Włącz Alarm"}, Caption{"AlarmOFFButton", "Wyłącz Alarm"},
          Caption{"Out2OFFButton", "Wyjście 2 OFF"}, Caption{"TestModeButton", "Tryb testowy"},
          Caption{"ReadTempButton", "Odczytaj"}, Caption{"GSM", "GSM"}, Caption{"FirmwareButton", "Firmware"}})
        EXPECT_EQ(button(c.control)->text(), QString::fromUtf8(c.text)) << c.control;
    EXPECT_EQ(label("AddrLabel"), "Adres");
    EXPECT_EQ(page->OutputsGB->title(), QString::fromUtf8("Wyjścia"));
    EXPECT_EQ(page->TempGB->title(), "Temperatura");

    connectModule(0);
    EXPECT_EQ(label("TempLabel"), QString::fromUtf8("Czujnik wyłączony"));
    connectModule(1);
    EXPECT_EQ(label("TempLabel"), QString::fromUtf8("Błąd czujnika"));
    connectModule(5);
    EXPECT_EQ(label("FWLabel"), QString::fromUtf8("Błąd połączenia"));
}

TEST_F(VeasPage, SensorTextsInEnglishAndADecimalComma) {
    // temp=off shows at Connect, and the word 0xF000 shows as the sensor error. Under Polish,
    // analog 3300 shows as "12,25 V" and 2048 as "7,6 V", and the word 0x0191 as "25°C" with no
    // fraction.
    open("VEAS 0 VEAS-06 temp=off\n");
    connectModule(0);
    EXPECT_EQ(label("TempLabel"), "Sensor disable");
    model(0).setTemperatureWord(0xF000);
    press("ReadTempButton");
    EXPECT_EQ(label("TempLabel"), "Sensor error");
    // QLocale::setDefault changes the default for the whole process, so every later text in this
    // test uses the comma.
    QLocale::setDefault(QLocale(QLocale::Polish));
    model(0).setTemperatureWord(0x0191);
    model(0).setAnalog(3300, 2048);
    press("ReadTempButton");
    press("ReadAnalogButton");
    EXPECT_EQ(label("TempLabel"), QString::fromUtf8("25°C"));
    EXPECT_EQ(label("VINLabel"), "12,25 V");
    EXPECT_EQ(label("VBATLabel"), "7,6 V");
}

TEST_F(VeasPage, ButtonsSendTheirFramesAndTheModuleFollows) {
    open("VEAS 1 VEAS-06\n");
    connectModule(1);
    struct Case {
        const char* button;
        Bytes frame;
    };
    // Alarm on and off are 0x0C and 0x0D. Output on and off are 0x03 and 0x04, with the output
    // number as the fourth byte. A success leaves the firmware label showing the Connect text.
    const Case cases[] = {
        {"AlarmONButton", framed({0xC1, 0x0C, 0x04})},    {"AlarmOFFButton", framed({0xC1, 0x0D, 0x04})},
        {"Out1ONButton", framed({0xC1, 0x03, 0x05, 1})},  {"Out2ONButton", framed({0xC1, 0x03, 0x05, 2})},
        {"Out1OFFButton", framed({0xC1, 0x04, 0x05, 1})}, {"Out2OFFButton", framed({0xC1, 0x04, 0x05, 2})},
    };
    for (const Case& c : cases) {
        clearLog();
        press(c.button);
        EXPECT_EQ(requests(), std::vector<Bytes>{c.frame}) << c.button;
        EXPECT_EQ(label("FWLabel"), "VEAS_06   FW: 2.05 ") << c.button << ": success shows nothing";
        // The model is checked right after each switching-on command. The off commands that come
        // later leave the alarm and both outputs off at the end.
        if (c.frame[1] == 0x0C) {
            EXPECT_TRUE(model(1).alarmOn());
        }
        if (c.frame[1] == 0x03) {
            EXPECT_TRUE(model(1).output(c.frame[3]));
        }
    }
    EXPECT_FALSE(model(1).alarmOn());
    EXPECT_FALSE(model(1).output(1));
    EXPECT_FALSE(model(1).output(2));
}

TEST_F(VeasPage, SecondOutputButtonsFollowTheLastConnect) {
    // out2=no disables only the second output's buttons. They follow the module as the latest
    // Connect read it, not as it stands now.
    open("VEAS 0 VEAS-06 out2=no\n");
    connectModule(0);
    EXPECT_FALSE(button("Out2ONButton")->isEnabled());
    EXPECT_FALSE(button("Out2OFFButton")->isEnabled());
    EXPECT_TRUE(button("Out1ONButton")->isEnabled());
    model(0).setSecondOutput(true);
    connectModule(0);
    EXPECT_TRUE(button("Out2ONButton")->isEnabled());
    EXPECT_TRUE(button("Out2OFFButton")->isEnabled());
}

TEST_F(VeasPage, EachCommandButTemperatureReportsASilentModule) {
    open("VEAS 0 VEAS-06\n");
    // Each pass connects again so that every command starts from an expanded page, then silences
    // the module for that one press.
    for (const char* name : {"AlarmONButton", "AlarmOFFButton", "Out1ONButton", "Out2OFFButton", "ReadAnalogButton"}) {
        connectModule(0);
        ASSERT_EQ(page->size(), expanded);
        bus.faults().set(0xC0, {sim::FaultKind::NoAnswer});
        press(name);
        EXPECT_EQ(label("FWLabel"), "Connect error") << name;
        EXPECT_EQ(page->size(), expanded) << name << ": only Connect collapses the page";
    }
    // A silent temperature read is the exception: the reading and the firmware label stay as they
    // were.
    connectModule(0);
    const QString reading = label("TempLabel");
    bus.faults().set(0xC0, {sim::FaultKind::NoAnswer});
    press("ReadTempButton");
    EXPECT_EQ(label("TempLabel"), reading);
    EXPECT_EQ(label("FWLabel"), "VEAS_06   FW: 2.05 ");
}

TEST_F(VeasPage, ShortAnswersCountAsNone) {
    // Over COM a frame short of its last bytes still arrives; nothing of it may be shown as a value.
    open("VEAS 0 VEAS-06\n", Line::Com);
    connectModule(0);
    const QString vin = label("VINLabel"), temperature = label("TempLabel");
    // Zero values are set so that any part of a cut answer shown as a value would differ from the
    // earlier texts.
    model(0).setAnalog(0, 0);
    model(0).setTemperatureWord(0x0000);
    bus.faults().set(0xC0, {sim::FaultKind::CutShort, 1, 2});
    press("ReadAnalogButton");
    EXPECT_EQ(label("VINLabel"), vin);
    EXPECT_EQ(label("FWLabel"), "Connect error");
    bus.faults().set(0xC0, {sim::FaultKind::CutShort, 1, 2});
    press("ReadTempButton");
    EXPECT_EQ(label("TempLabel"), temperature);

    // A Connect whose answer is cut short fails like a silent one, and the page height collapses.
    bus.faults().set(0xC0, {sim::FaultKind::CutShort, 1, 2});
    connectModule(0);
    EXPECT_EQ(label("FWLabel"), "Connect error");
    EXPECT_EQ(page->height(), collapsed.height());
}

// After a failed Connect the temperature text is empty and Connect's first command, 0x00, is the
// last one sent. Only the height collapses; the width stays expanded.
TEST_F(VeasPage, FailedConnectCollapsesAndClearsTheTemperature) {
    open("VEAS 0 VEAS-06\n");
    connectModule(0);
    ASSERT_FALSE(label("TempLabel").isEmpty());
    bus.faults().set(0xC0, {sim::FaultKind::NoAnswer});
    press("ConnectButton");
    EXPECT_EQ(label("FWLabel"), "Connect error");
    EXPECT_EQ(label("TempLabel"), "");
    EXPECT_EQ(commands().back(), 0x00) << "nothing is read after a failed Connect";
    EXPECT_EQ(page->size(), QSize(expanded.width(), collapsed.height()));
    EXPECT_FALSE(commandAreaShown());
}

// A new address in the box empties the firmware label and collapses the page, and the next Connect
// goes to 0xC1.
TEST_F(VeasPage, AnotherAddressHidesTheCommandsUntilConnect) {
    open("VEAS 0 VEAS-06\nVEAS 1 VEAS-06\n");
    connectModule(0);
    QTest::keyClick(page->AddrCB, Qt::Key_Down);
    EXPECT_EQ(page->AddrCB->currentIndex(), 1);
    EXPECT_EQ(label("FWLabel"), "");
    EXPECT_EQ(page->size(), collapsed);
    EXPECT_FALSE(commandAreaShown());
    clearLog();
    press("ConnectButton");
    EXPECT_EQ(requests().front(), framed({0xC1, 0x00, 0x04}));
    EXPECT_TRUE(commandAreaShown());
}

TEST_F(VeasPage, SerialPortClosesAfterEachCommandButAFailedTemperatureRead) {
    // Over COM each command closes the serial port when it ends, Connect included.
    open("VEAS 0 VEAS-06\n", Line::Com);
    connectModule(0);
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    for (const char* name : {"AlarmONButton", "Out1ONButton", "ReadAnalogButton", "ReadTempButton"}) {
        press(name);
        EXPECT_FALSE(forms().Form1->SerialPort->isOpen()) << name;
    }
    // Nothing, or an answer too short to hold the word.
    for (const sim::Fault& fault : {sim::Fault{sim::FaultKind::NoAnswer}, sim::Fault{sim::FaultKind::CutShort, 1, 2}}) {
        // A failed temperature read leaves the port open. The analog read that follows closes it
        // again, as the first loop showed, so each fault starts from a closed port.
        bus.faults().set(0xC0, fault);
        press("ReadTempButton");
        EXPECT_TRUE(forms().Form1->SerialPort->isOpen()) << sim::faultKindName(fault.kind).toStdString();
        press("ReadAnalogButton");
    }
    // A failed Connect closes the port as well.
    bus.faults().set(0xC0, {sim::FaultKind::NoAnswer});
    press("ConnectButton");
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
}

TEST_F(VeasPage, ShowResetsThePageAndCloseDisconnects) {
    // Closing the page closes the TCP connection. Showing it again empties the labels and
    // collapses the page, while Options, GSM, Firmware and Connect stay visible.
    open("VEAS 3 VEAS-06\n");
    connectModule(3);
    ASSERT_TRUE(forms().Form1->TCPIP->isOpen());
    page->close();
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());
    forms().Form1->VEASButton->click();
    EXPECT_EQ(label("FWLabel"), "");
    EXPECT_EQ(label("VINLabel"), "");
    EXPECT_EQ(label("VBATLabel"), "");
    EXPECT_EQ(page->size(), collapsed);
    EXPECT_FALSE(commandAreaShown());
    EXPECT_TRUE(shown("OptionsButton") && shown("GSM") && shown("FirmwareButton") && shown("ConnectButton"));
}

TEST_F(VeasPage, FirmwareOpensBehindThePasswordForTheChosenModule) {
    // With no modules served, the firmware page still opens once the password dialog is accepted.
    // Entry 16 of the address box sets the device address to 0xC0 + 16 = 0xD0.
    open("");
    AcceptingDialogs answering;
    page->AddrCB->setCurrentIndex(16);
    EXPECT_EQ(openBehindPassword(answering, "FirmwareButton"), static_cast<QDialog*>(forms().FirmwareForm));
    EXPECT_EQ(forms().Form1->DeviceAdress, 0xD0);
}

} // namespace
} // namespace orvalis::test
