// The VEWP pages against the simulator: Connect and its identification, the sensor count read,
// written and stepped by the arrows, one sensor's reading in both languages and decimal
// separators, and sensor addressing with the confirmation the sensor sends on its own.
#include "SmallPageFixture.h"

#include "VewpModel.h"
#include "firmware/FirmwareUnit.h"
#include "link/SerialLink.h"
#include "modules/small/VEWPAddressUnit.h"
#include "modules/small/VEWPUnit.h"
#include "support/AcceptingDialogs.h"

#include <QGroupBox>
#include <QTest>
#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

// Fixture for the VEWP main page. openAddressing moves pageWindow to the addressing page, so
// control lookups after it search there.
class VewpPage : public SmallPageFixture {
protected:
    // The default bus text carries a version, which Connect shows together with the model name.
    void open(const char* busText = "VEWP 0 VEWP-20ED fw=1.5\n", const char* language = "ENG", Line line = Line::Tcp) {
        page = openPage(busText, &TForm1::VEWPButton, &Forms::VEWPForm, language, line);
    }
    sim::VewpModel& model() { return *bus.model<sim::VewpModel>(0x50); }
    // Texts of the sensor list in order, so whole lists can be compared.
    QStringList sensorItems() {
        QStringList items;
        for (int i = 0; i < page->SensorCB->count(); ++i)
            items << page->SensorCB->itemText(i);
        return items;
    }
    // Connects, then opens the addressing page from the main page.
    void openAddressing() {
        // Connect comes first because AddrButton is only shown after Connect identifies a VEWP.
        press("ConnectButton");
        press("AddrButton");
        ASSERT_EQ(dialogs.opened.back(), static_cast<QDialog*>(forms().VEWPAddressForm));
        pageWindow = forms().VEWPAddressForm;
        // Clears the log so later request checks start at the addressing page.
        clearLog();
    }
    // Addressing mode, both addresses chosen, Change; the status it ends with.
    QString change(int present, int destination) {
        press("AddressModeButton");
        // The address lists hold 1 to 20, so address n sits at index n - 1.
        combo("ActualAddrCB")->setCurrentIndex(present - 1);
        combo("DestAddrCB")->setCurrentIndex(destination - 1);
        press("ChangeButton");
        return label("StatusLabel");
    }

    TVEWPForm* page = nullptr;
};

TEST_F(VewpPage, ConnectIdentifiesAndReadsTheSensorCount) {
    open();
    model().setSensorCount(3);
    // A stale item is chosen before Connect, to show that Connect refills the list and leaves
    // nothing selected.
    page->SensorCB->addItem("9");
    page->SensorCB->setCurrentIndex(0);
    press("ConnectButton");
    EXPECT_EQ(label("FWLabel"), "VEWP-20ED v1.05");
    EXPECT_EQ(forms().Form1->ModuleSymbol, "VEWP-20ED v1.05");
    // Connect sends two requests: identify, then the count read.
    EXPECT_EQ(requests(), (std::vector<Bytes>{framed({0x50, 0x00, 0x04}), framed({0x50, 0x01, 0x04})}));
    for (const char* name : {"LANButton", "AddrButton", "SensorNumberPanel", "DataPanel"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(edit("SensorNumberEdit")->text(), "3");
    // A count of 3 fills the list with 1 to 3, the stale item is gone and no selection is left.
    EXPECT_EQ(sensorItems(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(page->SensorCB->currentIndex(), -1);
    EXPECT_TRUE(page->SensorCB->currentText().isEmpty());
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen()) << "a TCP test has no serial port";
}

// One way Connect can fail to find a VEWP: the bus text, plus an optional fault the simulator
// applies at 0x50.
struct NoVewp {
    const char* what;
    const char* bus;
    std::optional<sim::Fault> fault;
};

class ConnectWithoutAVewp : public VewpPage, public ::testing::WithParamInterface<NoVewp> {};

TEST_P(ConnectWithoutAVewp, ShowsNothingAndKeepsTheControlsHidden) {
    open(GetParam().bus);
    if (GetParam().fault)
        bus.faults().set(0x50, *GetParam().fault);
    page->SensorCB->addItem("9");
    page->SensorCB->setCurrentIndex(0);
    press("ConnectButton");
    EXPECT_TRUE(label("FWLabel").isEmpty());
    EXPECT_TRUE(forms().Form1->ModuleSymbol.isEmpty());
    for (const char* name : {"LANButton", "AddrButton", "SensorNumberPanel", "DataPanel"})
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_EQ(page->SensorCB->currentIndex(), -1) << "cleared in every case";
    // Only the identify request goes out, and the count read is skipped when identification fails.
    EXPECT_EQ(commands(), Bytes{0x00});
    EXPECT_TRUE(messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(VewpPage, ConnectWithoutAVewp,
                         ::testing::Values(NoVewp{"another model code", "VEWP 0 VEWP-20ED code=0x31\n", std::nullopt},
                                           NoVewp{"no answer", "VEWP 0 VEWP-20ED\n",
                                                  sim::Fault{sim::FaultKind::NoAnswer}},
                                           NoVewp{"cut before the model code", "VEWP 0 VEWP-20ED\n",
                                                  sim::Fault{sim::FaultKind::CutShort, 1, 2}},
                                           // A VEDN at the same byte answers identify with its version alone.
                                           NoVewp{"a VEDN", "VEDN 0 VEDN\n", std::nullopt}));

TEST_F(VewpPage, SensorCountReadWrittenAndStepped) {
    open();
    press("ConnectButton");
    // A count from the module is shown whole, past the two digits typing allows.
    model().setSensorCount(255);
    // The sensor list follows the count read: 255 gives 255 items and 0 gives an empty list.
    press("ReadSensorNumberButton");
    EXPECT_EQ(edit("SensorNumberEdit")->text(), "255");
    EXPECT_EQ(page->SensorCB->count(), 255);
    model().setSensorCount(0);
    press("ReadSensorNumberButton");
    EXPECT_EQ(page->SensorCB->count(), 0);

    clearLog();
    edit("SensorNumberEdit")->setText("7");
    press("SaveSensorNumberButton");
    // The write carries the typed count, 0x07, and on success the list is rebuilt as 1 to 7.
    EXPECT_EQ(requests(), std::vector<Bytes>{framed({0x50, 0x02, 0x05, 0x07})});
    EXPECT_EQ(model().sensorCount(), 7);
    EXPECT_EQ(sensorItems(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));

    // Nothing to send: a message naming the field, the text stays.
    clearLog();
    edit("SensorNumberEdit")->clear();
    press("SaveSensorNumberButton");
    // An empty field sends nothing and gives exactly one message.
    EXPECT_TRUE(requests().empty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith("Sensors quantity"));
    // Without an answer the list stays as it was.
    edit("SensorNumberEdit")->setText("2");
    bus.faults().set(0x50, {sim::FaultKind::NoAnswer});
    press("SaveSensorNumberButton");
    // With no answer the list keeps its seven items even though 2 was typed.
    EXPECT_EQ(page->SensorCB->count(), 7);

    struct Step {
        const char* before;
        bool up;
        const char* after;
    };
    // Steps traced: the arrows stay within 0 to 20, so 0 down and 20 up leave the text as it is,
    // 19 up reaches 20, and an empty field stays empty.
    for (const Step& s : {Step{"0", false, "0"}, Step{"20", true, "20"}, Step{"5", true, "6"}, Step{"5", false, "4"},
                          Step{"19", true, "20"}, Step{"", true, ""}}) {
        edit("SensorNumberEdit")->setText(s.before);
        s.up ? page->UpDown->stepUp() : page->UpDown->stepDown();
        EXPECT_EQ(edit("SensorNumberEdit")->text(), s.after) << s.before << (s.up ? " up" : " down");
    }
}

TEST_F(VewpPage, ReadParametersInBothLanguagesAndSeparators) {
    struct Case {
        const char* language;
        QLocale::Language locale;
        sim::VewpModel::Reading reading;
        const char* text;
    };
    // Worked values: 0x00D7 is 215 and reads as 21.5, and 0x0259 is 601 and reads as 60.1. 0xFDE8
    // (65000) still reads as 6500, while 0xFDE9 (65001) reads as -53.4 and 0xFFFF as -0, so raw
    // values above 65000 count down from 65535. A nonzero third value, 1 or 0xFF, replaces the
    // numbers with the error text.
    const Case cases[] = {
        {"ENG", QLocale::C, {0x00D7, 0x01F4, 0}, "Temp: 21.5    Hum: 50"},
        {"POL", QLocale::Polish, {0xFDE9, 0x0259, 0}, "Temp: -53,4    Hum: 60,1"},
        {"POL", QLocale::Polish, {0xFDE8, 0x0001, 0}, "Temp: 6500    Hum: 0,1"},
        {"ENG", QLocale::Polish, {0xFFFF, 0, 0}, "Temp: -0    Hum: 0"},
        {"ENG", QLocale::C, {0x00D7, 0x01F4, 1}, "Sensor error"},
        {"POL", QLocale::C, {0x00D7, 0x01F4, 0xFF}, "Błąd czujnika"},
    };
    open();
    model().setSensorCount(4);
    press("ConnectButton");
    // Before any sensor is chosen, Read parameters only asks for one, in the current language, and
    // sends nothing.
    forms().Form1->Language = "POL";
    press("ReadDataButton");
    EXPECT_EQ(label("DataLabel"), "Wybierz numer czujnika");
    forms().Form1->Language = "ENG";
    press("ReadDataButton");
    EXPECT_EQ(label("DataLabel"), "Please choose sensor number");
    EXPECT_EQ(commands(), (Bytes{0x00, 0x01})) << "nothing sent without a sensor";

    // Index 2 is sensor 3 in the list, and both the request and the model use the index, 0x02.
    page->SensorCB->setCurrentIndex(2);
    for (const Case& c : cases) {
        forms().Form1->Language = c.language;
        QLocale::setDefault(QLocale(c.locale));
        model().setReading(2, c.reading);
        clearLog();
        press("ReadDataButton");
        EXPECT_EQ(requests(), std::vector<Bytes>{framed({0x50, 0x03, 0x05, 0x02})});
        EXPECT_EQ(label("DataLabel"), QString::fromUtf8(c.text));
    }
    // No answer, or one without the error byte: the label keeps its text.
    bus.faults().set(0x50, {sim::FaultKind::NoAnswer});
    press("ReadDataButton");
    bus.faults().set(0x50, {sim::FaultKind::CutShort, 1, 2});
    press("ReadDataButton");
    // Both failures leave the last case's error text in place.
    EXPECT_EQ(label("DataLabel"), QString::fromUtf8("Błąd czujnika"));
}

TEST_F(VewpPage, CaptionsFollowTheLanguageAtEachShow) {
    open("VEWP 0 VEWP-20ED\n", "POL");
    press("ConnectButton");
    EXPECT_EQ(button("ConnectButton")->text(), QString::fromUtf8("Połącz"));
    EXPECT_EQ(label("SensorNumberLabel"), QString::fromUtf8("Ilość czujników"));
    EXPECT_EQ(button("ReadDataButton")->text(), "Odczytaj parametry");
    forms().Form1->Language = "ENG";
    page->hide();
    // Showing again rebuilds the captions from the language set at that moment.
    page->FormShow();
    EXPECT_EQ(button("AddrButton")->text(), "Addressing");
    EXPECT_EQ(label("SensorReadLabel"), "Sensor no");
    EXPECT_EQ(button("SaveSensorNumberButton")->text(), "Save");
    // Show hides what Connect showed and empties its texts.
    EXPECT_TRUE(label("FWLabel").isEmpty());
    for (const char* name : {"LANButton", "AddrButton", "SensorNumberPanel", "DataPanel"})
        EXPECT_FALSE(shown(name)) << name;
    // Show also resets the arrows' position to 0.
    EXPECT_EQ(page->UpDown->position(), 0);
}

TEST_F(VewpPage, FirmwareOpensBehindThePassword) {
    open();
    AcceptingDialogs answering;
    press("FirmwareButton");
    EXPECT_EQ(forms().Form1->DeviceAdress, 0x50);
    ASSERT_EQ(answering.opened.size(), 2u);
    EXPECT_EQ(answering.opened.back(), static_cast<QDialog*>(forms().FirmwareForm));
}

TEST_F(VewpPage, AddressingPageModesAndMissingAddresses) {
    open("VEWP 0 VEWP-20ED\n", "POL");
    openAddressing();
    auto* group = found<QGroupBox>("AddrGB");
    // The address group starts disabled and the status hidden until a mode is chosen.
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(shown("StatusLabel"));
    // Twenty addresses, 1 to 20, with no destination chosen.
    EXPECT_EQ(combo("ActualAddrCB")->count(), 20);
    EXPECT_EQ(combo("DestAddrCB")->itemText(19), "20");
    EXPECT_EQ(combo("DestAddrCB")->currentIndex(), -1);
    press("AddressModeButton");
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(model().addressingMode());
    combo("ActualAddrCB")->setCurrentIndex(0);
    // With only the present address chosen, Change shows the parameter error and sends no request.
    press("ChangeButton");
    EXPECT_TRUE(shown("StatusLabel"));
    EXPECT_EQ(label("StatusLabel"), QString::fromUtf8("Błąd parametrów"));
    press("NormalModeButton");
    EXPECT_FALSE(group->isEnabled());
    // The mode request's last data byte is 0x01 for addressing and 0x00 for normal.
    EXPECT_EQ(requests(), (std::vector<Bytes>{framed({0x50, 0x05, 0x05, 0x01}), framed({0x50, 0x05, 0x05, 0x00})}));
    // Without an answer the group stays as it is.
    bus.faults().set(0x50, {sim::FaultKind::NoAnswer});
    press("AddressModeButton");
    EXPECT_FALSE(group->isEnabled());
    clearLog();
    pageWindow->hide();
    EXPECT_TRUE(requests().empty()) << "leaving the page sends nothing";
}

// One case of a completed address change: what the sensor sends back, the language, and the status
// the page ends with.
struct Confirmation {
    const char* what;
    const char* language;
    // Pieces the sensor sends instead of its confirmation; none: the confirmation itself.
    std::optional<std::vector<sim::Chunk>> instead;
    // Shape and delay of a normal confirmation, used only when instead is empty.
    sim::VewpModel::ConfirmationForm form;
    int delayMs;
    const char* status;
};

class AddressChange : public VewpPage, public ::testing::WithParamInterface<Confirmation> {};

TEST_P(AddressChange, EndsWithTheStatusOfWhatTheSensorSent) {
    const Confirmation& c = GetParam();
    open("VEWP 0 VEWP-20ED\n", c.language);
    if (c.instead)
        model().replaceConfirmation(*c.instead);
    else
        model().setConfirmation(c.form, c.delayMs);
    openAddressing();
    // Changes address 3 to 12. The change request carries both as numbers, 0x03 and 0x0C, and the
    // model records the same pair.
    EXPECT_EQ(change(3, 12), QString::fromUtf8(c.status));
    EXPECT_TRUE(shown("StatusLabel"));
    EXPECT_EQ(requests(),
              (std::vector<Bytes>{framed({0x50, 0x05, 0x05, 0x01}), framed({0x50, 0x06, 0x06, 0x03, 0x0C})}))
        << "one request, then polls that send nothing";
    EXPECT_EQ(model().lastChange(), std::make_pair(uint8_t(3), uint8_t(12)));
}

// Four hundred pieces of the same two bytes, each with 40 as its first value, so something other
// than the confirmation keeps arriving through every poll.
std::vector<sim::Chunk> otherBytesAllTheTime() {
    std::vector<sim::Chunk> pieces;
    for (int i = 0; i < 400; ++i)
        pieces.push_back({40, {0x07, 0x08}});
    return pieces;
}

using Form = sim::VewpModel::ConfirmationForm;

// The page succeeds on a raw or framed confirmation, with or without delay. It fails when nothing,
// or only other bytes followed by silence, arrives, and it leaves the status empty when other
// bytes keep coming up to the last poll.
INSTANTIATE_TEST_SUITE_P(
    VewpPage, AddressChange,
    ::testing::Values(Confirmation{"raw", "ENG", std::nullopt, Form::Raw, 350, "Success"},
                      Confirmation{"framed", "POL", std::nullopt, Form::Framed, 350, "Sukces"},
                      Confirmation{"with the acknowledgement", "ENG", std::nullopt, Form::Raw, 0, "Success"},
                      Confirmation{"never", "POL", std::vector<sim::Chunk>{}, Form::Raw, 0, "Fail"},
                      Confirmation{"other bytes, then silence", "ENG", std::vector<sim::Chunk>{{300, {0x07, 0x08}}},
                                   Form::Raw, 0, "Fail"},
                      Confirmation{"other bytes to the last poll", "POL", otherBytesAllTheTime(), Form::Raw, 0, ""}));

TEST_F(VewpPage, ConfirmationReachesThePageOverTheSerialLineToo) {
    open("VEWP 0 VEWP-20ED\n", "ENG", Line::Com);
    openAddressing();
    // Unlike the VEDN and VEXC pages, which close the port after each command, the port is left
    // open here.
    EXPECT_TRUE(forms().Form1->SerialPort->isOpen()) << "the VEWP pages leave the port open";
    model().setConfirmation(sim::VewpModel::ConfirmationForm::Framed, 250);
    EXPECT_EQ(change(1, 2), "Success");
}

} // namespace
} // namespace orvalis::test
