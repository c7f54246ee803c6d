// Each family's main page talking to its simulated module: every frame it sends and every answer it
// takes is named from the table of the family whose page asked, as the monitor shows it.

#include "support/SimPageFixture.h"

#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "link/Frame.h"
#include "modules/FamilyRegistry.h"
#include "modules/small/VEDNSettingsUnit.h"
#include "modules/small/VEDNUnit.h"
#include "modules/small/VEWPUnit.h"
#include "modules/small/VEXCUnit.h"
#include "modules/veas/VEASUnit.h"
#include "modules/veck/VECKUnit.h"
#include "modules/velm/VELMUnit.h"
#include "modules/veth/VETHUnit.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// One parameter row gives the bus text served to the simulated module, how to reach the family's
// button on the main window and its page in Forms, and the names of the buttons pressed. The
// captureless lambdas in the table convert to these function pointers.
struct FamilyPage {
    const char* family;
    const char* bus;
    QPushButton* (*familyButton)(TForm1&);
    QDialog* (*page)(Forms&);
    // What the technician presses on the page.
    const char* action;
    // A page that opens, and what is pressed on it; none for the page alone.
    QDialog* (*subPage)(Forms&) = nullptr;
    const char* subAction = nullptr;
};

// VEDN is the only row with a second page: SettingsButton opens VEDNSettingsForm, where
// Read1Button is pressed.
const FamilyPage familyPages[] = {
    {"VELM", "VELM 16 VELM-08W\n", [](TForm1& f) { return f.VELMButton; },
     [](Forms& f) -> QDialog* { return f.VELMForm; }, "ReadFWButton"},
    {"VETH", "VETH 0 VETH_08W\n", [](TForm1& f) { return f.VETHButton; },
     [](Forms& f) -> QDialog* { return f.VETHForm; }, "ReadFWButton"},
    {"VECK", "VECK 0 VECK-08ED\n", [](TForm1& f) { return f.VECKButton; },
     [](Forms& f) -> QDialog* { return f.VECKForm; }, "ReadFWButton"},
    {"VEAS", "VEAS 0 VEAS-06\n", [](TForm1& f) { return f.VEASButton; },
     [](Forms& f) -> QDialog* { return f.VEASForm; }, "ConnectButton"},
    {"VEDN", "VEDN 0 VEDN\n", [](TForm1& f) { return f.VEDNButton; },
     [](Forms& f) -> QDialog* { return f.VEDNForm; }, "SettingsButton",
     [](Forms& f) -> QDialog* { return f.VEDNSettingsForm; }, "Read1Button"},
    {"VEWP", "VEWP 0 VEWP-20ED\n", [](TForm1& f) { return f.VEWPButton; },
     [](Forms& f) -> QDialog* { return f.VEWPForm; }, "ConnectButton"},
    {"VEXC", "VEXC 0 VEXC\n", [](TForm1& f) { return f.VEXCButton; },
     [](Forms& f) -> QDialog* { return f.VEXCForm; }, "ReadButton"},
};

class FamilyFrames : public SimPageFixture, public ::testing::WithParamInterface<FamilyPage> {};

TEST_P(FamilyFrames, EveryFrameOfTheFamilyPageIsNamedFromItsFamily) {
    const FamilyPage& c = GetParam();
    Forms& windows = serve(c.bus, Line::Tcp, "ENG");
    QPushButton* family = c.familyButton(*windows.Form1);
    // The button is forced enabled so openFrom can press it, whatever state the main window left
    // it in.
    family->setEnabled(true);
    openFrom(family, c.page(windows));
    std::vector<ExchangeEvent> frames;
    // The observer is added only after the page is open, so frames sent while opening are not
    // judged. Link events are filtered out, which leaves only frames.
    const int observer = windows.Form1->exchange.observers().add([&](const ExchangeEvent& event) {
        if (event.kind == ExchangeEvent::Kind::Sent || event.kind == ExchangeEvent::Kind::Received)
            frames.push_back(event);
    });
    press(c.action);
    if (c.subPage) {
        pageWindow = c.subPage(windows);
        press(c.subAction);
    }
    // The observer is removed before any assertion, because an ASSERT returns early and would
    // otherwise leave an observer that refers to the local `frames`.
    windows.Form1->exchange.observers().remove(observer);
    // Without this check, an empty list would pass the loop below.
    ASSERT_FALSE(frames.empty());
    for (const ExchangeEvent& event : frames) {
        const bool sent = event.kind == ExchangeEvent::Kind::Sent;
        EXPECT_EQ(event.asker, QLatin1String(c.family));
        // The failure message gives the frame's direction and its bytes in hex.
        EXPECT_FALSE(registry::commandNameOf(event).isEmpty())
            << (sent ? "sent " : "received ") << hexDump(event.bytes).toStdString();
    }
}

// Each instance is named after its family, such as
// Families/FamilyFrames.EveryFrameOfTheFamilyPageIsNamedFromItsFamily/VELM.
INSTANTIATE_TEST_SUITE_P(Families, FamilyFrames, ::testing::ValuesIn(familyPages),
                         [](const auto& info) { return std::string(info.param.family); });

} // namespace
} // namespace orvalis::test
