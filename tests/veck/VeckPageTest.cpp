// The VECK main page against the simulator: Connect over channel counts and model codes, the
// add-on caption, temperatures and absent sensors, the failures of each command, the link left
// open, the address on USB, and the pages it opens.
#include "VeckPageFixture.h"

#include "support/AcceptingDialogs.h"

#include "SimFrame.h"
#include "addons/LANUnit.h"
#include "app/page/Controls.h"
#include "firmware/FirmwareUnit.h"
#include "link/SerialLink.h"
#include "modules/velm/VELMUnit.h"

#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

using VeckPage = VeckPageFixture;

TEST_F(VeckPage, ConnectOverChannelCountAndModelCode) {
    struct Case {
        int number;
        // Rows shown once Connect and its status are done.
        int rows;
        int namesAsked;
        const char* fwLabel;
        const char* symbol;
        const char* moduleType;
        bool statusDecoded;
    };
    const Case cases[] = {
        {0, 16, 16, "VECK-16W   FW: 1.05 ", "VECK-16W", "WIFI", true},
        {1, 6, 6, "VECK-06L   FW: 3.12 ", "VECK-06L", "LAN", true},
        {2, 8, 8, "VECK-08ED   FW: 2.05 ", "VECK-08ED", "LAN", true},
        {3, 10, 10, "VECK-10WD   FW: 2.05 ", "VECK-10WD", "WIFI", true},
        // Twelve channels: ten rows by the thresholds, twelve names, a status not decoded.
        {4, 10, 12, "VECK-16E   FW: 2.05 ", "VECK-16E", "LAN", false},
        // Five channels: no row by the thresholds, but the status shows six.
        {5, 6, 5, "VECK-06WD   FW: 2.05 ", "VECK-06WD", "WIFI", false},
        {6, 6, 0, "VECK-16L   FW: 2.05 ", "VECK-16L", "LAN", false},
        // An unknown model: the firmware alone; symbol and add-on kind stay as they were.
        {7, 16, 16, "   FW: 2.05 ", "before", "before", false},
    };
    open("VECK 0 VECK-16W fw=1.5\n"
         "VECK 1 VECK-06L fw=3.12\n"
         "VECK 2 VECK-08ED\n"
         "VECK 3 VECK-10WD\n"
         "VECK 4 VECK-16E channels=12\n"
         "VECK 5 VECK-06WD channels=5\n"
         "VECK 6 VECK-16L channels=0\n"
         "VECK 7 VECK-16W channels=200 code=99\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const uint8_t address = uint8_t(0x30 + c.number);
        forms().Form1->ModuleSymbol = QStringLiteral("before");
        forms().VELMForm->ModuleType = QStringLiteral("before");
        model(c.number).setRecord(11, "Dwunasty", 1, 10);
        reopen();
        clearLog();
        connectModule(c.number);

        EXPECT_EQ(label("FWLabel"), c.fwLabel);
        EXPECT_EQ(forms().Form1->ModuleSymbol, c.symbol);
        EXPECT_EQ(forms().VELMForm->ModuleType, c.moduleType);
        EXPECT_EQ(page->WifiButton->text(),
                  QString::fromLatin1(c.moduleType == QLatin1String("before") ? "WIFI" : c.moduleType));
        for (const char* button : {"SettingsButton", "ReadStatusButton", "WifiButton", "FirmwareButton"})
            EXPECT_TRUE(shown(button)) << button;
        EXPECT_EQ(rowsShown(), c.rows);

        Bytes expected{0x00};
        expected.insert(expected.end(), size_t(c.namesAsked), 0x02);
        expected.push_back(0x01);
        EXPECT_EQ(commands(), expected);
        const auto sent = requests();
        for (int i = 0; i < c.namesAsked; ++i)
            EXPECT_EQ(sent[size_t(1 + i)], framed({address, 0x02, 0x05, uint8_t(i)})) << i;
        EXPECT_EQ(sent.back(), framed({address, 0x01, 0x04}));

        EXPECT_EQ(name(1), c.namesAsked > 0 ? "Sensor 1" : "");
        // Names land in their rows, also in rows the count leaves hidden.
        EXPECT_EQ(name(12), c.namesAsked >= 12 ? "Dwunasty" : "");
        EXPECT_EQ(temp(1), c.statusDecoded ? QString::fromUtf8("21.3°C") : "");
        EXPECT_EQ(page->ChNum, model(c.number).channels());
    }
}

TEST_F(VeckPage, AddOnCaptionFollowsModuleTypeAsItStands) {
    open("VECK 0 VECK-16W code=99\nVECK 1 VECK-06L\n");
    // A kind the VELM page left: an unknown model keeps it, and the button is captioned by it.
    for (const char* left : {"GSM", "LAN", "WIFI"}) {
        forms().VELMForm->ModuleType = QString::fromLatin1(left);
        reopen();
        connectModule(0);
        EXPECT_EQ(page->WifiButton->text(), left);
    }
    // Any other text leaves the caption the page set on show.
    forms().VELMForm->ModuleType.clear();
    reopen();
    connectModule(0);
    EXPECT_EQ(page->WifiButton->text(), "WIFI");
    connectModule(1);
    EXPECT_EQ(page->WifiButton->text(), "LAN");
    EXPECT_EQ(forms().VELMForm->ModuleType, "LAN");

    // The button opens the add-on's page addressed to this module; a GSM kind opens nothing.
    const size_t before = dialogs.opened.size();
    page->WifiButton->click();
    ASSERT_EQ(dialogs.opened.size(), before + 1);
    EXPECT_EQ(static_cast<QWidget*>(dialogs.opened.back()), static_cast<QWidget*>(forms().LANForm));
    EXPECT_EQ(forms().LANForm->LANAddr, 0x31);
    forms().VELMForm->ModuleType = QStringLiteral("GSM");
    page->WifiButton->click();
    EXPECT_EQ(dialogs.opened.size(), before + 1);
}

// Temperatures in the language's page with its decimal separator; an absent sensor hides its row
// until a status reports it again.
class VeckTemperatures : public VeckPageFixture {
protected:
    void check(const char* language) {
        open("VECK 2 VECK-16W\n", Line::Tcp, language);
        const bool polish = language == QLatin1String("POL");
        if (polish)
            QLocale::setDefault(QLocale(QLocale::Polish));
        sim::VeckModel& veck = model(2);
        veck.setTemperatureWord(0, 0x0191);
        veck.setTemperatureWord(1, 0x0198);
        veck.setTemperatureWord(2, 0xFF5E);
        veck.setTemperatureWord(3, 0xFFF8);
        veck.setTemperatureWord(4, 0xF000);
        veck.setTemperatureWord(15, 0xFE70);
        veck.setSensorPresent(6, false);
        connectModule(2);

        const QStringList point{"25°C", "25.5°C", "-10°C", "-0.4°C", "Error"};
        const QStringList comma{"25°C", "25,5°C", "-10°C", "-0,4°C", "Error"};
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(temp(k), (polish ? comma : point)[k - 1]) << k;
        EXPECT_EQ(temp(16), QString::fromUtf8(polish ? "-24,9°C" : "-24.9°C"));
        EXPECT_EQ(temp(7), "---");
        EXPECT_FALSE(rowShown(7));
        EXPECT_EQ(rowsShown(), 15);
        EXPECT_EQ(name(7), "Sensor 7") << "a hidden row keeps its name";

        // The next status shows the row again, with its temperature.
        veck.setSensorPresent(6, true);
        veck.setTemperatureWord(6, 0x0010);
        clearLog();
        press("ReadStatusButton");
        EXPECT_EQ(commands(), Bytes{0x01});
        EXPECT_TRUE(rowShown(7));
        EXPECT_EQ(temp(7), "1°C");
        EXPECT_EQ(rowsShown(), 16);
        EXPECT_EQ(label("FWLabel"), "VECK-16W   FW: 2.05 ");
        EXPECT_EQ(button("ReadFWButton")->text(), QString::fromUtf8(polish ? "Połącz" : "Connect"));
        EXPECT_EQ(label("AddrLabel"), polish ? "Adres" : "Address");
        EXPECT_EQ(button("SettingsButton")->text(), polish ? "Ustawienia" : "Settings");
    }
};

TEST_F(VeckTemperatures, English) {
    check("ENG");
}

TEST_F(VeckTemperatures, PolishWithTheDecimalComma) {
    check("POL");
}

TEST_F(VeckPage, EachCommandWithoutAnAnswer) {
    auto* bent = new BentVeck(0);
    place(std::unique_ptr<sim::Module>(bent));
    open("", Line::Com, "POL");

    // Identify: silent, then cut short before its last value (byte 6; the COM line takes a frame
    // without its checksum byte as it comes).
    for (sim::Fault fault : {sim::Fault{sim::FaultKind::NoAnswer}, sim::Fault{sim::FaultKind::CutShort, 1, 2}}) {
        bus.faults().set(0x30, fault);
        clearLog();
        connectModule();
        EXPECT_EQ(label("FWLabel"), QString::fromUtf8("Błąd połączenia"));
        EXPECT_EQ(commands(), Bytes{0x00});
        EXPECT_EQ(rowsShown(), 0);
        for (const char* button : {"SettingsButton", "ReadStatusButton", "WifiButton"})
            EXPECT_FALSE(shown(button)) << button;
        EXPECT_TRUE(shown("FirmwareButton"));
    }

    // A Connect after a failed one replaces the error text.
    bent->setTemperatureWord(0, 0x0198);
    bent->setRecord(5,
                    "\xA3"
                    "azienka",
                    1, 10);
    // The name of channel index 2 does not come, the third one is cut short: the loop goes on.
    bent->intercept = [](const sim::Request& request, std::optional<sim::Answer>& answer) {
        if (request.command() != sim::VeckModel::ReadRecord || request.payload()[0] > 3 || request.payload()[0] < 2)
            return false;
        if (request.payload()[0] == 3) {
            sim::Bytes cut{'A', 'B', 'C'};
            answer = sim::Answer{sim::makeFrame(request.address(), request.command(), cut)};
        }
        return true;
    };
    clearLog();
    connectModule();
    EXPECT_EQ(label("FWLabel"), "VECK-16W   FW: 2.05 ");
    EXPECT_EQ(commands().size(), 18u);
    EXPECT_EQ(name(2), "Sensor 2");
    EXPECT_EQ(name(3), "");
    EXPECT_EQ(name(4), "");
    EXPECT_EQ(name(5), "Sensor 5");
    // Windows-1250 on the wire, the same table the settings page writes with.
    EXPECT_EQ(name(6), QString::fromUtf8("Łazienka"));
    EXPECT_EQ(temp(1), "25.5°C");
    // This page leaves the serial port open.
    EXPECT_TRUE(forms().Form1->SerialPort->isOpen());

    // Status silent or cut short before its last presence flag: the rows keep what they showed.
    bent->setTemperatureWord(0, 0x0191);
    bent->setSensorPresent(1, false);
    for (sim::Fault fault : {sim::Fault{sim::FaultKind::NoAnswer}, sim::Fault{sim::FaultKind::CutShort, 1, 2}}) {
        bus.faults().set(0x30, fault);
        press("ReadStatusButton");
        EXPECT_EQ(temp(1), "25.5°C");
        EXPECT_TRUE(rowShown(2));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(VeckPage, ShowResetsThePageAndUsbAddressesModuleZero) {
    open("VECK 4 VECK-16W\n");
    connectModule(4);
    ASSERT_EQ(rowsShown(), 16);
    page->close();
    forms().Form1->Polaczenie = QStringLiteral("USB");
    forms().Form1->VECKButton->click();
    EXPECT_EQ(page->AddrCB->currentIndex(), 0);
    EXPECT_FALSE(page->AddrCB->isEnabled());
    EXPECT_FALSE(page->AddrLabel->isEnabled());
    EXPECT_EQ(label("FWLabel"), "");
    EXPECT_EQ(rowsShown(), 0);
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(temp(k), "") << k;
        EXPECT_EQ(name(k), "") << k;
        EXPECT_EQ(label(numbered("Num", k).toLatin1()), QStringLiteral("%1.").arg(k));
    }
    for (const char* button : {"SettingsButton", "ReadStatusButton", "WifiButton"})
        EXPECT_FALSE(shown(button)) << button;
    EXPECT_TRUE(shown("FirmwareButton"));
    EXPECT_EQ(page->windowTitle(), "VECK");
}

TEST_F(VeckPage, FirmwareBehindThePasswordAndTheSettingsPage) {
    open("VECK 6 VECK-06WD\n");
    AcceptingDialogs answering;
    page->AddrCB->setCurrentIndex(6);
    EXPECT_EQ(openBehindPassword(answering, "FirmwareButton"), static_cast<QDialog*>(forms().FirmwareForm));
    EXPECT_EQ(forms().Form1->DeviceAdress, 0x36);

    connectModule(6);
    press("SettingsButton");
    EXPECT_EQ(answering.opened.back(), static_cast<QDialog*>(forms().VECKSettingsForm));
}

} // namespace
} // namespace orvalis::test
