// The VELM main page against the simulator: identification in every mode and channel count,
// status, switching and blinds with their bytes on the wire, the failure table, and the rules
// for the serial port and the TCP connection.
#include "BentVelm.h"
#include "VelmPageFixture.h"

#include "app/OknoGlowne.h"
#include "support/AcceptingDialogs.h"
#include "firmware/FirmwareUnit.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// These are the lamp colours the tests expect: gray for an output or input that is off, yellow for
// an output that is on, green for an input that is on.
const QColor gray(128, 128, 128);
const QColor yellow(255, 255, 0);
const QColor green(0, 128, 0);

// Silence, or another command code, for the name read of one channel.
auto nameReadOf(int channel, bool silent) {
    // Takes only a name read (0x52) for the given channel and returns false for every other
    // request. When not silent it answers with command 0x53 and sixteen 'x' bytes, a code the name
    // read does not accept. When silent it leaves the answer empty.
    return [channel, silent](const sim::Request& request, std::optional<sim::Answer>& answer) {
        if (request.command() != 0x52 || request.payload()[0] != channel)
            return false;
        if (!silent)
            answer = sim::Answer{sim::makeFrame(request.address(), 0x53, sim::Bytes(16, 'x'))};
        return true;
    };
}

class VelmPage : public VelmPageFixture {
protected:
    // Several tests make Polish the default locale, which formats the voltage with a comma;
    // restoring C here keeps later tests on the dot.
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        VelmPageFixture::TearDown();
    }
    // Counts the logged requests that carry the command code, for example the 0x52 name reads to
    // compare with the rows shown.
    int count(uint8_t command) {
        const Bytes codes = commands();
        return int(std::count(codes.begin(), codes.end(), command));
    }
};

// Twelve modules at numbers 0 to 11, with four channel counts (4, 6, 8, 9) in each of the relay
// mode and the two blind modes.
const char* const everyModeBus = "VELM 0 VELM-04GD\nVELM 1 VELM-06GD\nVELM 2 VELM-08G\nVELM 3 VELM-09WD\n"
                                 "VELM 4 VELM-04WD mode=blinds1\nVELM 5 VELM-06WD mode=blinds1\n"
                                 "VELM 6 VELM-08W mode=blinds1\nVELM 7 VELM-09ED mode=blinds1\n"
                                 "VELM 8 VELM-04L mode=blinds2\nVELM 9 VELM-06LD mode=blinds2\n"
                                 "VELM 10 VELM-08L mode=blinds2\nVELM 11 VELM-09WIZD mode=blinds2\n";

// A relay module shows one row per channel. A blind module shows one row per blind, two channels
// each and four at most, so 4, 6, 8 and 9 channels give 2, 3, 4 and 4 rows.
TEST_F(VelmPage, ConnectShowsTheRowsOfEachModeAndChannelCount) {
    struct Case {
        int number;
        int channels;
        const char* mode;
        int rows;
        const char* fwLabel;
        const char* moduleType;
    };
    const Case cases[] = {
        {0, 4, "Lights", 4, "VELM-04GD   FW: 2.05    Relays outputs mode", "GSM"},
        {1, 6, "Lights", 6, "VELM-06GD   FW: 2.05    Relays outputs mode", "GSM"},
        {2, 8, "Lights", 8, "VELM-08G   FW: 2.05    Relays outputs mode", "GSM"},
        {3, 9, "Lights", 9, "VELM-09WD   FW: 2.05    Relays outputs mode", "WIFI"},
        {4, 4, "Blinds1", 2, "VELM-04WD   FW: 2.05    Blinds 1 mode", "WIFI"},
        {5, 6, "Blinds1", 3, "VELM-06WD   FW: 2.05    Blinds 1 mode", "WIFI"},
        {6, 8, "Blinds1", 4, "VELM-08W   FW: 2.05    Blinds 1 mode", "WIFI"},
        {7, 9, "Blinds1", 4, "VELM-09ED   FW: 2.05    Blinds 1 mode", "LAN"},
        {8, 4, "Blinds2", 2, "VELM-04L   FW: 2.05    Blinds 2 mode", "LAN"},
        {9, 6, "Blinds2", 3, "VELM-06LD   FW: 2.05    Blinds 2 mode", "LAN"},
        {10, 8, "Blinds2", 4, "VELM-08L   FW: 2.05    Blinds 2 mode", "LAN"},
        {11, 9, "Blinds2", 4, "VELM-09WIZD   FW: 2.05    Blinds 2 mode", "WIFI"},
    };
    open(everyModeBus);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fwLabel);
        // The log is cleared before each Connect, so the name reads and the final status are
        // counted for this module only.
        clearLog();
        connectModule(c.number);
        const bool relays = QLatin1String(c.mode) == QLatin1String("Lights");
        EXPECT_EQ(label("FWLabel"), c.fwLabel);
        EXPECT_EQ(page->ChannelNumber, c.channels);
        EXPECT_EQ(page->OutputsMode, c.mode);
        EXPECT_EQ(page->ModuleType, c.moduleType);
        // The main window's module symbol is the first word of the label, the variant name.
        EXPECT_EQ(forms().Form1->ModuleSymbol, QString::fromLatin1(c.fwLabel).section(u' ', 0, 0));
        EXPECT_EQ(button("GSMSettingsButton")->text(), c.moduleType);
        EXPECT_TRUE(shown("ChannelSettingsButton") && shown("GSMSettingsButton") && shown("ReadStatusButton"));
        EXPECT_EQ(shown("OutLabel"), relays);
        EXPECT_EQ(shown("InLabel"), relays);
        EXPECT_EQ(count(0x52), c.rows) << "one name read per row";
        EXPECT_EQ(commands().back(), relays ? 0x03 : 0x08) << "Connect ends with Status";
        EXPECT_EQ(label("VoltageLabel"), "VIN: 22.8V") << "the voltage word behind this layout's positions";
        // Rows up to 9 are checked so that the rows past this module's count are seen to be
        // hidden.
        for (int k = 1; k <= 9; ++k) {
            SCOPED_TRACE(k);
            const QByteArray n = QByteArray::number(k);
            const bool row = k <= c.rows;
            EXPECT_EQ(shown("Name" + n + "Label"), row);
            if (row) {
                EXPECT_EQ(label("Name" + n + "Label"), QStringLiteral("%1. Channel %1").arg(k));
            }
            EXPECT_EQ(shown("ON" + n + "Button"), row);
            EXPECT_EQ(shown("OFF" + n + "Button"), row);
            // Output and input lamps appear only in relay mode.
            EXPECT_EQ(shown("Shape" + n), row && relays);
            EXPECT_EQ(shown("InShape" + n), row && relays);
            // Only the first four rows have a Stop button and a blind picture, and these show only
            // in blind mode.
            if (k <= 4) {
                EXPECT_EQ(shown("Stop" + n + "Button"), row && !relays);
                EXPECT_EQ(shown("Image" + n), row && !relays);
                if (row && !relays) {
                    EXPECT_EQ(picture(k), Picture::Up) << "blinds start up";
                }
            }
            // The same buttons read ON/OFF for relays and UP/DOWN for blinds.
            if (row) {
                EXPECT_EQ(button("ON" + n + "Button")->text(), relays ? "ON" : "UP");
                EXPECT_EQ(button("OFF" + n + "Button")->text(), relays ? "OFF" : "DOWN");
            }
        }
    }
}

TEST_F(VelmPage, CaptionsAndTextsInBothLanguages) {
    // The default locale is set before the page opens, so the voltage uses the Polish decimal
    // comma.
    QLocale::setDefault(QLocale(QLocale::Polish));
    open("VELM 0 VELM-06WD mode=blinds1 fw=2.10\nVELM 1 VELM-08G\n", Line::Tcp, "POL");
    EXPECT_EQ(page->windowTitle(), "Moduły VELM");
    EXPECT_EQ(button("ReadFWButton")->text(), "Połącz");
    EXPECT_EQ(label("AddrLabel"), "Adres");
    EXPECT_EQ(button("ChannelSettingsButton")->text(), "Opcje");
    EXPECT_EQ(label("OutLabel"), "Wy");
    EXPECT_EQ(label("InLabel"), "We");
    EXPECT_EQ(button("FirmwareButton")->text(), "Firmware");
    EXPECT_EQ(button("Stop3Button")->text(), "STOP");

    // This is set before Connect because Connect ends with a status read; 0x0800 shows as 18,2V.
    model(0).setSupplyWord(0x0800);
    connectModule(0);
    EXPECT_EQ(label("FWLabel"), "VELM-06WD   FW: 2.10    Tryb rolet 1");
    EXPECT_EQ(button("ON1Button")->text(), "Otwórz");
    EXPECT_EQ(button("OFF3Button")->text(), "Zamknij");
    EXPECT_EQ(label("VoltageLabel"), "VIN: 18,2V");
    connectModule(1);
    EXPECT_EQ(label("FWLabel"), "VELM-08G   FW: 2.05    Tryb wyjść przekaźnikowych");
    EXPECT_EQ(button("ON8Button")->text(), "Włącz");
    EXPECT_EQ(button("OFF8Button")->text(), "Wyłącz");
    // With no answer to the version read, the label shows the Polish connect error.
    bus.faults().set(0x11, {sim::FaultKind::NoAnswer});
    connectModule(1);
    EXPECT_EQ(label("FWLabel"), "Błąd połączenia");

    // Switching the main window to English retranslates the open page's captions at once.
    forms().Form1->Language = QStringLiteral("ENG");
    forms().Form1->UpdateLanguage();
    EXPECT_EQ(page->windowTitle(), "VELM modules");
    EXPECT_EQ(button("ReadFWButton")->text(), "Connect");
    EXPECT_EQ(label("AddrLabel"), "Address");
    EXPECT_EQ(button("ChannelSettingsButton")->text(), "Options");
    EXPECT_EQ(label("OutLabel"), "Out");
    EXPECT_EQ(label("InLabel"), "In");
}

TEST_F(VelmPage, VoltageAndAnalogValueInEachLocale) {
    open("VELM 0 VELM-08W\nVELM 1 VELM-08GDA\nVELM 2 VELM-08GDA mode=blinds1\n");
    struct Case {
        uint16_t word;
        const char* dot;
        const char* comma;
    };
    const Case cases[] = {
        {0x0708, "VIN: 16V", "VIN: 16V"}, {0x0800, "VIN: 18.2V", "VIN: 18,2V"}, {0x0A00, "VIN: 22.8V", "VIN: 22,8V"}};
    // Each supply word is read twice, once per default locale, so the label follows the locale in
    // force at each read.
    connectModule(0);
    for (const Case& c : cases) {
        model(0).setSupplyWord(c.word);
        QLocale::setDefault(QLocale::c());
        press("ReadStatusButton");
        EXPECT_EQ(label("VoltageLabel"), c.dot);
        QLocale::setDefault(QLocale(QLocale::Polish));
        press("ReadStatusButton");
        EXPECT_EQ(label("VoltageLabel"), c.comma);
    }
    QLocale::setDefault(QLocale::c());
    // Module 1 is the GDA variant, whose relay status carries the analog value shown after the
    // voltage.
    model(1).setAnalogValue(3.14159);
    connectModule(1);
    EXPECT_EQ(label("VoltageLabel"), "VIN: 22.8V AIN: 3.14V");
    // Module 2 is the same variant in blind mode; the blind status has no value field, so only VIN
    // is shown.
    model(2).setAnalogValue(3.14159);
    connectModule(2);
    EXPECT_EQ(label("VoltageLabel"), "VIN: 22.8V") << "blind status carries no analog value";
}

TEST_F(VelmPage, StatusPaintsOutputAndInputLamps) {
    open("VELM 0 VELM-08W\nVELM 1 VELM-09WD\n");
    // Outputs 0x81 are channels 1 and 8; inputs 0x02 turn on input 2 only.
    model(0).setOutputs(0x81);
    model(0).setInputs(0x02);
    connectModule(0);
    EXPECT_EQ(lamp("Shape1"), yellow);
    EXPECT_EQ(lamp("Shape2"), gray);
    EXPECT_EQ(lamp("Shape8"), yellow);
    EXPECT_EQ(lamp("InShape1"), gray);
    EXPECT_EQ(lamp("InShape2"), green);
    // Screen readers get what the colour says.
    EXPECT_EQ(page->findChild<QWidget*>("Shape8")->accessibleName(), "Output 8: on");
    EXPECT_EQ(page->findChild<QWidget*>("InShape1")->accessibleName(), "Input 1: off");
    EXPECT_EQ(page->findChild<QWidget*>("InShape2")->accessibleDescription(), "Lamp, green: input on");

    // Nine channels: outputs 0x101 are channels 1 and 9, and inputs 0x180 are inputs 8 and 9.
    model(1).setOutputs(0x101);
    model(1).setInputs(0x180);
    connectModule(1);
    EXPECT_EQ(lamp("Shape1"), yellow);
    EXPECT_EQ(lamp("Shape8"), gray);
    EXPECT_EQ(lamp("Shape9"), yellow);
    EXPECT_EQ(lamp("InShape8"), green);
    EXPECT_EQ(lamp("InShape9"), green);
}

// Screen readers hear the lamps and blind pictures in the interface language, and again in the
// other one once the language is switched.
TEST_F(VelmPage, LampAndBlindNamesFollowTheLanguage) {
    // Opened in Polish. Output mask 0x04 turns on channel 3, so its lamp is named and described as
    // on and yellow.
    open("VELM 0 VELM-08W\nVELM 1 VELM-08L mode=blinds2\n", Line::Tcp, "POL");
    model(0).setOutputs(0x04);
    connectModule(0);
    const auto name = [this](const char* control) { return page->findChild<QWidget*>(control)->accessibleName(); };
    const auto description = [this](const char* control) {
        return page->findChild<QWidget*>(control)->accessibleDescription();
    };
    EXPECT_EQ(name("Shape3"), "Wyjście 3: włączone");
    EXPECT_EQ(description("Shape3"), "Lampka, żółta: wyjście włączone");
    EXPECT_EQ(name("InShape1"), "Wejście 1: wyłączone");
    connectModule(1);
    EXPECT_EQ(name("Image2"), "Roleta 2: podniesiona");
    EXPECT_EQ(description("Image2"), "Obraz rolety, strzałka w górę");

    // After the switch to English the same controls read in English, with no new read from the
    // module.
    forms().Form1->Language = QStringLiteral("ENG");
    forms().Form1->UpdateLanguage();
    EXPECT_EQ(name("Image2"), "Blind 2: up");
    EXPECT_EQ(description("Image2"), "Blind picture, arrow up");
    EXPECT_EQ(name("Shape3"), "Output 3: on");
    EXPECT_EQ(name("InShape1"), "Input 1: off");
}

TEST_F(VelmPage, SwitchingSendsOneChannelsMaskAndRepaints) {
    open("VELM 0 VELM-08W\nVELM 1 VELM-09WD\n");
    struct Case {
        int module;
        const char* button;
        Bytes frame;
        Bytes commandsAfter;
        const char* shape;
        QColor colour;
    };
    // Each case gives the first request's frame, the commands logged after the press and the lamp
    // it should repaint. Nine-channel masks take two bytes, high byte first.
    const Case cases[] = {
        {0, "ON3Button", framed({0x10, 0x01, 0x05, 0x04}), {0x01}, "Shape3", yellow},
        {0, "ON8Button", framed({0x10, 0x01, 0x05, 0x80}), {0x01}, "Shape8", yellow},
        {0, "OFF3Button", framed({0x10, 0x02, 0x05, 0x04}), {0x02}, "Shape3", gray},
        {1, "ON9Button", framed({0x11, 0x01, 0x06, 0x01, 0x00}), {0x01}, "Shape9", yellow},
        {1, "ON1Button", framed({0x11, 0x01, 0x06, 0x00, 0x01}), {0x01}, "Shape1", yellow},
        // Nine channels: the Off answer is not read, the status is.
        {1, "OFF9Button", framed({0x11, 0x02, 0x06, 0x01, 0x00}), {0x02, 0x03}, "Shape9", gray},
    };
    // Connecting only when the module changes lets the lamps carry over between presses on the
    // same module.
    int connected = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (c.module != connected)
            connectModule(connected = c.module);
        // Cleared after any Connect so that requests().front() is the switch request itself.
        clearLog();
        press(c.button);
        ASSERT_FALSE(requests().empty());
        EXPECT_EQ(requests().front(), c.frame);
        EXPECT_EQ(commands(), c.commandsAfter);
        EXPECT_EQ(lamp(c.shape), c.colour);
    }
    EXPECT_EQ(lamp("Shape1"), yellow) << "the status after Off 9 kept channel 1 on";

    // The answer's output bits repaint all eight lamps, also those the module switched itself.
    connectModule(0);
    ASSERT_EQ(lamp("Shape8"), yellow);
    // The model's outputs become channel 5 alone (0x10). After On 3 the answer's mask holds
    // channels 3 and 5, so lamp 5 lights and lamp 8 goes dark.
    model(0).setOutputs(0x10);
    press("ON3Button");
    EXPECT_EQ(lamp("Shape3"), yellow);
    EXPECT_EQ(lamp("Shape5"), yellow);
    EXPECT_EQ(lamp("Shape8"), gray);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(VelmPage, BlindRowsMoveStopAndShowTheirPictures) {
    // Advancing nowMs between status reads moves the simulated blind along its travel.
    open("VELM 0 VELM-08L mode=blinds2 runtime=1000\n");
    connectModule(0);
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ(picture(b), Picture::Up) << b;

    clearLog();
    // Down for blind 2 is command 0x05 with the blind number, followed by a status read (0x08).
    press("OFF2Button");
    EXPECT_EQ(requests().front(), framed({0x10, 0x05, 0x05, 0x02}));
    EXPECT_EQ(commands(), Bytes({0x05, 0x08}));
    EXPECT_EQ(picture(2), Picture::Up) << "just set off";
    nowMs += 500;
    press("ReadStatusButton");
    // None means neither the up nor the down image: the blind is between the two.
    EXPECT_EQ(picture(2), Picture::None) << "on its way down";
    nowMs += 2000;
    press("ReadStatusButton");
    EXPECT_EQ(picture(2), Picture::Down);
    EXPECT_EQ(page->findChild<QWidget*>("Image2")->accessibleName(), "Blind 2: down");
    EXPECT_EQ(page->findChild<QWidget*>("Image2")->accessibleDescription(), "Blind picture, arrow down");
    EXPECT_EQ(page->findChild<QWidget*>("Image1")->accessibleName(), "Blind 1: up");
    EXPECT_EQ(page->findChild<QWidget*>("Image1")->accessibleDescription(), "Blind picture, arrow up");

    clearLog();
    // Up (0x04) and, 400 later, Stop (0x09) each send their command followed by a status read, so
    // the stop frame is the third request.
    press("ON2Button");
    nowMs += 400;
    press("Stop2Button");
    EXPECT_EQ(requests().front(), framed({0x10, 0x04, 0x05, 0x02}));
    EXPECT_EQ(requests()[2], framed({0x10, 0x09, 0x05, 0x02}));
    EXPECT_EQ(commands(), Bytes({0x04, 0x08, 0x09, 0x08}));
    nowMs += 2000;
    press("ReadStatusButton");
    EXPECT_EQ(picture(2), Picture::None) << "stopped half way";
    EXPECT_EQ(picture(1), Picture::Up);
}

TEST_F(VelmPage, UnknownPositionCodeLeavesThePicture) {
    // Placed before open with empty bus text, this BentVelm is the only module, at number 0. Mode
    // byte 1 puts its four channels in Blinds 1 mode, giving two rows.
    auto module = std::make_unique<BentVelm>(0, "VELM-04WD");
    module->setModeByte(1);
    BentVelm* bent = module.get();
    place(std::move(module));
    open("");
    connectModule(0);
    ASSERT_EQ(picture(1), Picture::Up);
    // Answers every blind status with position codes 7 and 2 and voltage word 0x0A00; the page has
    // no picture for 7.
    bent->intercept = [](const sim::Request& request, std::optional<sim::Answer>& answer) {
        if (request.command() != 0x08)
            return false;
        answer = sim::Answer{sim::makeFrame(request.address(), 0x08, sim::Bytes{7, 2, 0x0A, 0x00})};
        return true;
    };
    press("ReadStatusButton");
    // Blind 1 keeps the picture it had, and blind 2 shows the down picture for code 2.
    EXPECT_EQ(picture(1), Picture::Up);
    EXPECT_EQ(picture(2), Picture::Down);
}

TEST_F(VelmPage, UnknownVariantIsRefusedAndThePortClosed) {
    // Over the COM link; code=15 is a variant code the variant table lacks.
    open("VELM 0 VELM-08W code=15\n", Line::Com);
    connectModule(0);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Invalid device")});
    // Only the version read goes out; no name or status read follows the refusal.
    EXPECT_EQ(commands(), Bytes{0x00});
    EXPECT_FALSE(shown("Name1Label"));
    EXPECT_FALSE(shown("ReadStatusButton"));
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
}

TEST_F(VelmPage, SerialPortClosesAfterEachCommandAndShortAnswersCountAsNone) {
    // Over COM the page opens the serial port for each command and closes it again.
    open("VELM 0 VELM-08W\n", Line::Com);
    connectModule(0);
    EXPECT_TRUE(shown("Name8Label"));
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    press("ON1Button");
    EXPECT_EQ(lamp("Shape1"), yellow);
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());

    // The serial link takes a frame without its last bytes; the voltage must not come from
    // what the buffer held before.
    model(0).setOutputs(0x00);
    model(0).setSupplyWord(0x0708);
    // The fault cuts one status answer. The first read keeps the lit lamp and the 22.8V already
    // shown; the second shows the new outputs 0x00 and word 0x0708 as gray and 16V.
    bus.faults().set(0x10, {sim::FaultKind::CutShort, 1, 2});
    press("ReadStatusButton");
    EXPECT_EQ(lamp("Shape1"), yellow);
    EXPECT_EQ(label("VoltageLabel"), "VIN: 22.8V");
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    press("ReadStatusButton");
    EXPECT_EQ(lamp("Shape1"), gray);
    EXPECT_EQ(label("VoltageLabel"), "VIN: 16V");
}

TEST_F(VelmPage, NoAnswerAsTheFailureTableSays) {
    auto module = std::make_unique<BentVelm>(0, "VELM-04GD");
    // Module 0 never answers the name read of channel 2. Module 1 comes from the bus text as a
    // blind module.
    module->intercept = nameReadOf(2, true);
    place(std::move(module));
    open("VELM 1 VELM-04WD mode=blinds1\n");

    // Each fault set here covers one request. With the version read silent, Connect shows the
    // error and sends nothing more, and the Connect after it succeeds.
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    connectModule(0);
    EXPECT_EQ(label("FWLabel"), "Connect error");
    EXPECT_EQ(commands(), Bytes{0x00});
    EXPECT_FALSE(shown("Name1Label"));

    connectModule(0);
    EXPECT_TRUE(shown("Name1Label"));
    EXPECT_FALSE(shown("Name2Label")) << "no answer to its name";
    EXPECT_FALSE(shown("Shape2"));
    EXPECT_TRUE(shown("Name3Label")) << "the next name is read";
    EXPECT_TRUE(shown("Name4Label"));

    // The model turns output 1 on, but because the status read is silent, lamp 1 stays gray.
    model(0).setOutputs(0x01);
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    press("ReadStatusButton");
    EXPECT_EQ(lamp("Shape1"), gray) << "relay status: nothing changes";
    bus.faults().set(0x10, {sim::FaultKind::NoAnswer});
    press("ON4Button");
    EXPECT_EQ(lamp("Shape4"), gray) << "switching: lamps unchanged";
    EXPECT_TRUE(dialogs.messages.empty());

    connectModule(1);
    // Blind status is the read whose silence brings up a message, and the test expects the Polish
    // text on this English page.
    bus.faults().set(0x11, {sim::FaultKind::NoAnswer});
    press("ReadStatusButton");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Brak komunikacji")}) << "blind status, in English too";
}

TEST_F(VelmPage, WrongCommandCodesAreAskedAgainFiftyTimesAtMost) {
    auto module = std::make_unique<BentVelm>(0, "VELM-04GD");
    module->intercept = nameReadOf(2, false);
    place(std::move(module));
    open("");

    // Two wrong codes come before the right one, so the version read is sent three times.
    bus.faults().set(0x10, {sim::FaultKind::WrongCommand, 2});
    connectModule(0);
    EXPECT_EQ(label("FWLabel"), "VELM-04GD   FW: 2.05    Relays outputs mode") << "answered on the third try";
    EXPECT_EQ(count(0x00), 3);
    EXPECT_FALSE(shown("Name2Label")) << "a name that never comes with its code";
    EXPECT_TRUE(shown("Name3Label"));
    // The name read of channel 2 is answered with 0x53 every time, so it is sent 50 times before
    // the row is left hidden.
    const auto names = requests();
    EXPECT_EQ(std::count(names.begin(), names.end(), framed({0x10, 0x52, 0x05, 0x02})), 50);

    clearLog();
    // With 1000 wrong codes the version read stops after 50 tries and Connect fails.
    bus.faults().set(0x10, {sim::FaultKind::WrongCommand, 1000});
    connectModule(0);
    EXPECT_EQ(label("FWLabel"), "Connect error");
    EXPECT_EQ(commands(), Bytes(50, 0x00));
    EXPECT_FALSE(shown("Name1Label"));
}

TEST_F(VelmPage, MoreThanNineChannelsReadsEveryNameAndShowsNineRows) {
    auto module = std::make_unique<BentVelm>(0, "VELM-09WD");
    // The version answer reports 12 channels for a nine-channel variant.
    module->reportedChannels = 12;
    place(std::move(module));
    open("");
    connectModule(0);
    EXPECT_EQ(page->ChannelNumber, 12);
    EXPECT_EQ(count(0x52), 12);
    // Request 0 is the version read and requests 1 to 12 are the name reads, so index 12 is the
    // name read of channel 12.
    EXPECT_EQ(requests()[12], framed({0x10, 0x52, 0x05, 12}));
    // Rows stop at nine, and row 9 is shown together with its lamp.
    EXPECT_TRUE(shown("Name9Label"));
    EXPECT_TRUE(shown("Shape9"));
    EXPECT_EQ(commands().back(), 0x03);
}

TEST_F(VelmPage, UnknownOutputModeKeepsTheLastOne) {
    // mode=3 gives a mode byte with no output mode, so the label ends right after the firmware.
    open("VELM 0 VELM-08W\nVELM 1 VELM-08W mode=3\n");
    connectModule(1);
    EXPECT_EQ(label("FWLabel"), "VELM-08W   FW: 2.05 ");
    EXPECT_EQ(page->OutputsMode, "") << "empty since start: blind behaviour";
    // With the mode empty the page acts as in blind mode: four name reads for eight channels, Stop
    // buttons and blind status last. On 1 sends Up (0x04) to module 1 at 0x11.
    EXPECT_EQ(count(0x52), 4);
    EXPECT_TRUE(shown("Stop4Button"));
    EXPECT_EQ(commands().back(), 0x08);
    clearLog();
    press("ON1Button");
    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests().front(), framed({0x11, 0x04, 0x05, 0x01}));

    // Once module 0 sets Lights, module 1's unknown mode leaves Lights in place, so it now shows
    // relay lamps.
    connectModule(0);
    connectModule(1);
    EXPECT_EQ(page->OutputsMode, "Lights");
    EXPECT_TRUE(shown("Shape4"));
}

TEST_F(VelmPage, AddressChangeHidesTheRows) {
    open("VELM 0 VELM-08W\n");
    connectModule(0);
    ASSERT_TRUE(shown("Name1Label"));
    // Moving the address with the keyboard hides the rows, empties the label and shrinks the page
    // to 200 by 95.
    QTest::keyClick(page->AddrCB, Qt::Key_Down);
    EXPECT_EQ(page->AddrCB->currentIndex(), 1);
    EXPECT_FALSE(shown("Name1Label"));
    EXPECT_FALSE(shown("Shape1"));
    EXPECT_FALSE(shown("ReadStatusButton"));
    EXPECT_EQ(label("FWLabel"), "");
    EXPECT_EQ(page->size(), QSize(200, 95));
}

TEST_F(VelmPage, ShowResetsThePageAndCloseDisconnects) {
    open("VELM 3 VELM-08W\n");
    connectModule(3);
    ASSERT_TRUE(forms().Form1->TCPIP->isOpen());
    // Closing the page closes the TCP connection that Connect opened.
    page->close();
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());

    // The page is reopened through the main window's button with the connection set to USB. The
    // address returns to 0, its combo and label are disabled, and no module is shown.
    forms().Form1->Polaczenie = QStringLiteral("USB");
    forms().Form1->VELMButton->click();
    EXPECT_EQ(page->AddrCB->currentIndex(), 0);
    EXPECT_FALSE(page->AddrCB->isEnabled());
    EXPECT_FALSE(page->AddrLabel->isEnabled());
    EXPECT_EQ(label("FWLabel"), "");
    EXPECT_EQ(label("VoltageLabel"), "");
    EXPECT_FALSE(shown("Name1Label"));
    EXPECT_TRUE(shown("FirmwareButton"));
}

TEST_F(VelmPage, FirmwareOpensBehindThePassword) {
    open("VELM 3 VELM-08W\n");
    // AcceptingDialogs answers the password dialog. Address 3 is chosen first so the address
    // handed over can be checked.
    AcceptingDialogs answering;
    page->AddrCB->setCurrentIndex(3);
    // The callback runs while the password is refused, when the device address must still be 0.
    QDialog* behind = openBehindPassword(answering, "FirmwareButton",
                                         [] { EXPECT_EQ(forms().Form1->DeviceAdress, 0) << "no address while refused"; });
    EXPECT_EQ(behind, static_cast<QDialog*>(forms().FirmwareForm));
    // Once the password is accepted, the address is module 3's: 0x10 + 3 = 0x13.
    EXPECT_EQ(forms().Form1->DeviceAdress, 0x13);
}

TEST_F(VelmPage, BackgroundDragsTheWindow) {
    open("");
    const QPoint before = page->pos();
    // A point near the bottom-right corner with no child widget under it, so the mouse events land
    // on the page itself.
    const QPoint background(page->width() - 3, page->height() - 3);
    ASSERT_EQ(page->childAt(background), nullptr);
    auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, page->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(page, &event);
    };
    // Press, move 30 right and 20 down with the left button held, then release; the window must
    // move by the same amount.
    send(QEvent::MouseButtonPress, background, Qt::LeftButton);
    send(QEvent::MouseMove, background + QPoint(30, 20), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, background + QPoint(30, 20), Qt::NoButton);
    EXPECT_EQ(page->pos(), before + QPoint(30, 20));
}

} // namespace
} // namespace orvalis::test
