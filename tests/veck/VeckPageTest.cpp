// The VECK main page against the simulator: Connect over channel counts and model codes, the
// add-on caption, temperatures and absent sensors, the failures of each command, the link left
// open, the address on USB, and the pages it opens.
#include "VeckPageFixture.h"

#include "support/AcceptingDialogs.h"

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
        EXPECT_EQ(page->WifiButton->text(), QString::fromLatin1(c.moduleType == QLatin1String("before") ? "WIFI" : c.moduleType));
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

} // namespace
} // namespace orvalis::test
