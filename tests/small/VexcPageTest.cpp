// The VEXC page against the simulator: the settings read and written with their bytes, the
// refusals of Save that send nothing, the pair of error boxes, the RCE texts, test mode, and the
// firmware page behind the password.
#include "SmallPageFixture.h"

#include "VexcModel.h"
#include "app/page/Controls.h"
#include "firmware/FirmwareUnit.h"
#include "link/Frame.h"
#include "link/SerialLink.h"
#include "modules/small/VEXCUnit.h"
#include "support/AcceptingDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// Fixture for the VEXC page, driven over TCP unless a test opens the page itself.
class VexcPage : public SmallPageFixture {
protected:
    void open(const char* language = "ENG") {
        page = openPage("VEXC 0 VEXC\n", &TForm1::VEXCButton, &Forms::VEXCForm, language);
    }
    // The simulated module answers at 0x90, the byte each expected request starts with.
    sim::VexcModel& model() { return *bus.model<sim::VexcModel>(0x90); }

    TVEXCForm* page = nullptr;
};

TEST_F(VexcPage, ReadFillsTheSettingsWithExactlyOneErrorBoxChecked) {
    open();
    struct Case {
        sim::VexcModel::Settings settings;
        const char* minutes;
        const char* price;
        bool lower;
        bool onWhenError;
    };
    // The interval is shown as whole minutes from milliseconds, rounded down: 900000 gives 15,
    // 90000 gives 1 and 59999 gives 0. Any nonzero flag, whether 1, 7 or 9, checks the lower-price
    // rule and the on-when-error box.
    const Case cases[] = {
        {{900000, 500, 0, 0}, "15", "500", false, false},
        {{90000, -120, 1, 1}, "1", "-120", true, true},
        {{59999, 0, 7, 9}, "0", "0", true, true},
    };
    for (const Case& c : cases) {
        model().setSettings(c.settings);
        clearLog();
        press("ReadButton");
        EXPECT_EQ(requests(), std::vector<Bytes>{framed({0x90, 0x01, 0x04})});
        EXPECT_EQ(edit("TimeEdit")->text(), c.minutes);
        EXPECT_EQ(edit("PriceEdit")->text(), c.price);
        // Each pair is exclusive: exactly one rule and one error box are checked after every read.
        EXPECT_EQ(checked("RB_LowPrice"), c.lower);
        EXPECT_EQ(checked("RB_MorePrice"), !c.lower);
        EXPECT_EQ(checked("ErrOnModeBox"), c.onWhenError);
        EXPECT_EQ(checked("ErrOffModeBox"), !c.onWhenError);
    }
}

TEST_F(VexcPage, SaveSendsTheSettingsAndWritesWhatItSent) {
    open();
    struct Case {
        const char* minutes;
        const char* price;
        const char* rule;
        const char* errorBox;
        Bytes record;
        const char* minutesAfter;
    };
    // Record traced: minutes times 60000 as four bytes, high first (15 gives 900000, 0x000DBBA0),
    // then the price as four signed bytes (-120 gives 0xFFFFFF88), then one byte for the
    // lower-price rule and one for on-when-error. 0 minutes is raised to 1 (0x0000EA60, 60000) and
    // the edit then shows 1. 71582 with spaces around it is the largest count that fits 32 bits,
    // 0xFFFF4740.
    const Case cases[] = {
        {"15", "500", "RB_MorePrice", "ErrOffModeBox", {0x00, 0x0D, 0xBB, 0xA0, 0, 0, 0x01, 0xF4, 0, 0}, "15"},
        {"0", "-120", "RB_LowPrice", "ErrOnModeBox", {0x00, 0x00, 0xEA, 0x60, 0xFF, 0xFF, 0xFF, 0x88, 1, 1}, "1"},
        {" 71582 ",
         "2147483647",
         "RB_LowPrice",
         "ErrOffModeBox",
         {0xFF, 0xFF, 0x47, 0x40, 0x7F, 0xFF, 0xFF, 0xFF, 1, 0},
         " 71582 "},
    };
    for (const Case& c : cases) {
        edit("TimeEdit")->setText(c.minutes);
        edit("PriceEdit")->setText(c.price);
        click(c.rule);
        // Clicking a box also flips the other one, so the test clicks only when the box is not yet
        // checked.
        if (!checked(c.errorBox))
            click(c.errorBox);
        clearLog();
        press("SaveButton");
        // The third byte, 14, is the frame's full length: three header bytes, ten record bytes and
        // the checksum.
        Bytes frame{0x90, 0x02, 14};
        frame.insert(frame.end(), c.record.begin(), c.record.end());
        frame.push_back(0);
        frame.back() = MakeCRC(frame);
        EXPECT_EQ(requests(), std::vector<Bytes>{frame}) << c.minutes;
        EXPECT_EQ(edit("TimeEdit")->text(), c.minutesAfter);
        EXPECT_TRUE(messages().isEmpty());
    }
    // The last write holds 71582 minutes in milliseconds, 4294920000.
    EXPECT_EQ(model().settings().intervalMs, 71582u * 60000u);
}

TEST_F(VexcPage, SaveRefusesAndSendsNothing) {
    struct Case {
        const char* minutes;
        const char* price;
        bool rule;
        bool errorBox;
        const char* message;
    };
    // Cases traced: no rule or no error box gives Error. The interval must be a whole number from
    // 0 to 71582. The price must fit a signed 32-bit value, so 2147483648 is one past the largest.
    const Case cases[] = {
        {"15", "500", false, true, "Error"},
        {"15", "500", true, false, "Error"},
        {"", "500", true, true, "Interwal (min)"},
        {"quarter", "500", true, true, "Interwal (min)"},
        {"-1", "500", true, true, "Interwal (min)"},
        // Its milliseconds would wrap past 32 bits.
        {"71583", "500", true, true, "Interwal (min)"},
        {"15", "", true, true, "Price"},
        {"15", "2147483648", true, true, "Price"},
        // The interval is checked first.
        {"x", "y", false, false, "Interwal (min)"},
    };
    open();
    for (const Case& c : cases) {
        // Show clears the texts and keeps the checks, so each case sets its own.
        page->FormShow();
        // Only this case's messages count.
        dialogs.messages.clear();
        setCheckedByCode(page->RB_MorePrice, c.rule);
        // The lower-price rule is always cleared, so a rule value of false leaves neither rule
        // checked.
        setCheckedByCode(page->RB_LowPrice, false);
        // Both boxes clear, as on a page never read: a click handler would check the other one.
        page->ErrOnModeBox->setChecked(false);
        page->ErrOffModeBox->setChecked(false);
        if (c.errorBox)
            click("ErrOnModeBox");
        edit("TimeEdit")->setText(c.minutes);
        edit("PriceEdit")->setText(c.price);
        clearLog();
        press("SaveButton");
        EXPECT_TRUE(requests().empty()) << c.minutes << " / " << c.price;
        ASSERT_EQ(messages().size(), 1) << c.minutes << " / " << c.price;
        EXPECT_TRUE(messages().front().startsWith(c.message)) << messages().front().toStdString();
        EXPECT_EQ(edit("PriceEdit")->text(), c.price) << "what was typed stays";
    }
}

TEST_F(VexcPage, OpenedWithoutReadNoRuleIsCheckedSoSaveSaysError) {
    open("POL");
    edit("TimeEdit")->setText("5");
    edit("PriceEdit")->setText("100");
    // A fresh page has no rule checked, so Save refuses with Error even though both texts are
    // valid.
    press("SaveButton");
    EXPECT_EQ(messages(), QStringList{"Error"});
    EXPECT_TRUE(requests().empty());
}

TEST_F(VexcPage, ClickingOneErrorBoxSetsTheOtherToTheOpposite) {
    open();
    // Traced over three clicks: each one leaves the other box opposite to the one clicked, and
    // none of them sends a request.
    click("ErrOnModeBox");
    EXPECT_TRUE(checked("ErrOnModeBox"));
    EXPECT_FALSE(checked("ErrOffModeBox"));
    click("ErrOnModeBox");
    EXPECT_FALSE(checked("ErrOnModeBox"));
    EXPECT_TRUE(checked("ErrOffModeBox"));
    click("ErrOffModeBox");
    EXPECT_TRUE(checked("ErrOnModeBox"));
    EXPECT_FALSE(checked("ErrOffModeBox"));
    EXPECT_TRUE(requests().empty());
}

TEST_F(VexcPage, ShowEmptiesTheTextsAndKeepsTheRules) {
    open();
    model().setSettings({900000, 500, 1, 1});
    press("ReadButton");
    press("ReadRCEButton");
    page->hide();
    // Show empties the RCE label and both edits but keeps the rule and the error box that the read
    // set.
    page->FormShow();
    EXPECT_TRUE(label("RCELabel").isEmpty());
    EXPECT_TRUE(edit("TimeEdit")->text().isEmpty());
    EXPECT_TRUE(edit("PriceEdit")->text().isEmpty());
    EXPECT_TRUE(checked("RB_LowPrice"));
    EXPECT_TRUE(checked("ErrOnModeBox"));
}

TEST_F(VexcPage, ReadRceInBothLanguagesAlwaysWithADot) {
    open("POL");
    // The default locale is Polish, yet the expected texts keep a dot.
    QLocale::setDefault(QLocale(QLocale::Polish));
    struct Case {
        const char* language;
        sim::VexcModel::Rce rce;
        const char* text;
    };
    // RCE traced: the first value is the ready flag, then come the whole part, the hundredths and
    // a sign. So 412 and 7 give 412.07, and sign 1 with 0 and 5 gives -0.05. Not ready shows the
    // language's text whatever the numbers are.
    const Case cases[] = {
        {"POL", {1, 412, 7, 0}, "412.07"},
        {"ENG", {1, 0, 5, 1}, "-0.05"},
        {"ENG", {0, 412, 7, 0}, "Price not ready"},
        {"POL", {0, 0, 0, 0}, "Cena nieznana"},
    };
    for (const Case& c : cases) {
        forms().Form1->Language = QString::fromLatin1(c.language);
        model().setRce(c.rce);
        clearLog();
        press("ReadRCEButton");
        EXPECT_EQ(label("RCELabel"), QString::fromUtf8(c.text));
        EXPECT_EQ(requests(), std::vector<Bytes>{framed({0x90, 0x03, 0x04})});
        // Without an answer, or with one too short, the label keeps its text.
        model().setRce({1, 999, 99, 0});
        bus.faults().set(0x90, {sim::FaultKind::NoAnswer});
        press("ReadRCEButton");
        bus.faults().set(0x90, {sim::FaultKind::CutShort, 1, 2});
        press("ReadRCEButton");
        EXPECT_EQ(label("RCELabel"), QString::fromUtf8(c.text));
    }
}

TEST_F(VexcPage, TestAndNormalModeSendTheirByte) {
    open();
    press("TestButton");
    EXPECT_EQ(model().testMode(), 1);
    press("NormalButton");
    EXPECT_EQ(model().testMode(), 0);
    // Test sends 0x01 and Normal sends 0x00 as the last data byte of the same command, and the
    // model keeps the last one.
    EXPECT_EQ(requests(), (std::vector<Bytes>{framed({0x90, 0x04, 0x05, 0x01}), framed({0x90, 0x04, 0x05, 0x00})}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(VexcPage, EveryCommandClosesTheSerialPort) {
    page = openPage("VEXC 0 VEXC\n", &TForm1::VEXCButton, &Forms::VEXCForm, "ENG", Line::Com);
    press("ReadButton");
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen()) << "ReadButton";
    // Save goes out here because Read had already filled the texts and checks.
    for (const char* name : {"ReadRCEButton", "SaveButton", "TestButton", "NormalButton"}) {
        press(name);
        EXPECT_FALSE(forms().Form1->SerialPort->isOpen()) << name;
    }
    // One command byte per press, in order, and Test and Normal share 0x04.
    EXPECT_EQ(commands(), (Bytes{0x01, 0x03, 0x02, 0x04, 0x04}));
}

TEST_F(VexcPage, CaptionsFollowTheLanguageAtEachShow) {
    open("POL");
    EXPECT_EQ(page->windowTitle(), "VEXC");
    EXPECT_EQ(button("ReadRCEButton")->text(), "Odczytaj RCE");
    EXPECT_EQ(label("InterwalLabel"), QString::fromUtf8("Interwał (min)"));
    EXPECT_EQ(found<QAbstractButton>("RB_LowPrice")->text(), QString::fromUtf8("Załącz jak RCE niższa"));
    EXPECT_EQ(found<QAbstractButton>("ErrOffModeBox")->text(), QString::fromUtf8("Wyłącz jeżeli error"));
    forms().Form1->Language = "ENG";
    page->hide();
    // Show after the language change rebuilds the captions in English.
    page->FormShow();
    EXPECT_EQ(found<QGroupBox>("SettingsBox")->title(), "Settings");
    EXPECT_EQ(label("InterwalLabel"), "Interwal (min)");
    EXPECT_EQ(found<QAbstractButton>("RB_MorePrice")->text(), "Turn on when the RCE is higher");
    EXPECT_EQ(found<QAbstractButton>("ErrOnModeBox")->text(), "Turn ON when error");
    EXPECT_EQ(button("NormalButton")->text(), "Normal mode");
}

TEST_F(VexcPage, FirmwareOpensBehindThePassword) {
    open();
    AcceptingDialogs answering;
    // Set to accept, so the dialog opened before the firmware page lets it open, and the module's
    // address, 0x90, is stored in the main window.
    answering.accept = true;
    press("FirmwareButton");
    EXPECT_EQ(forms().Form1->DeviceAdress, 0x90);
    ASSERT_EQ(answering.opened.size(), 2u);
    EXPECT_EQ(answering.opened.back(), static_cast<QDialog*>(forms().FirmwareForm));
}

} // namespace
} // namespace orvalis::test
