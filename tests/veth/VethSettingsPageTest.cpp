// The two-channel settings page and its split page against the simulator: what Show reads and
// fills, the reads that fail, Save's frames, its checks and failures, the main page's status
// after the page closes, the mode lists after a language switch; the split page's enabling by
// the settings page's alarm boxes and its round trip.
#include "VethPageFixture.h"
#include "app/OknoGlowne.h"
#include "link/Frame.h"
#include "support/ResponseFrame.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "modules/veth/VETH_SettingsUnit.h"
#include "modules/veth/VETH_SplitUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <set>

namespace orvalis::test {
namespace {

// find looks controls up under pageWindow, which openSettings and openSplit point at the page each
// opens, so tests that move between pages set it themselves.
class VethSettingsPage : public VethPageFixture {
protected:
    // A two-channel module 0 whose answers to the commands in `silenced` are lost.
    void placeModule() {
        auto module = std::make_unique<BentVeth>(0, "VETH_02GD");
        // Returning false lets the model answer; for a silenced command the answer is dropped and
        // true returned, so the page sees a lost reply. silenced is read at every request, so a
        // test may change it between presses.
        module->intercept = [this](const sim::Request& request, std::optional<sim::Answer>& answer) {
            if (!silenced.count(request.command()))
                return false;
            answer.reset();
            return true;
        };
        veth = module.get();
        // These are the values Show must put on the page: modes 1 and 2 become list indexes 1 and
        // 2.
        sim::VethModel::TwoChannelSettings& s = veth->settings();
        s.mode[0] = 1;
        s.mode[1] = 2;
        s.setDegrees[0] = -5;
        s.setDegrees[1] = 30;
        s.hysteresis[0] = 2;
        s.hysteresis[1] = 3;
        veth->setName(1, "Salon");
        veth->setName(2, "Kuchnia");
        // Limits go in the order channel 1 max, channel 1 min, channel 2 max, channel 2 min;
        // enableBits 0x06 sets bits 1 and 2 (CH1MinBox, CH2MaxBox) and smsBits 0x09 sets bits 0
        // and 3 (SMS1MaxBox, SMS2MinBox).
        veth->alarms() = {{40, -10, 35, 0}, 0x06, 0x09};
        place(std::move(module));
    }
    // Connects the module and presses Settings: the settings page opens over the main page.
    void openSettings(const char* language = "ENG", Line line = Line::Tcp) {
        placeModule();
        open("", line, language);
        connectModule(0);
        // The log is emptied after connecting so requests() holds only what Settings sends.
        clearLog();
        press("SettingsButton");
        // The main page is the first opened dialog and the settings page the second; openSplit
        // then expects a third.
        ASSERT_EQ(dialogs.opened.size(), 2u);
        settings = forms().VETHSettingsForm;
        ASSERT_EQ(static_cast<QWidget*>(dialogs.opened.back()), settings);
        pageWindow = settings;
    }
    void openSplit() {
        clearLog();
        press("VELMControlButton");
        ASSERT_EQ(dialogs.opened.size(), 3u);
        split = forms().VETHSplitForm;
        ASSERT_EQ(static_cast<QWidget*>(dialogs.opened.back()), split);
        pageWindow = split;
    }
    template <class Control> Control* find(const char* name) {
        auto* found = pageWindow->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QString editText(const char* name) { return find<QLineEdit>(name)->text(); }
    void type(const char* name, const char* text) { find<QLineEdit>(name)->setText(QString::fromUtf8(text)); }
    bool checked(const char* name) { return find<QCheckBox>(name)->isChecked(); }

    BentVeth* veth = nullptr;
    std::set<uint8_t> silenced;
    TVETHSettingsForm* settings = nullptr;
    TVETHSplitForm* split = nullptr;
};

class VethSettingsPageInLanguage : public VethSettingsPage, public ::testing::WithParamInterface<const char*> {};

TEST_P(VethSettingsPageInLanguage, ShowReadsBothRecordsAndClosingReadsTheStatus) {
    const bool polish = QLatin1String(GetParam()) == QLatin1String("POL");
    openSettings(GetParam());
    // Show reads the two records; the main page reads its status when Settings is done.
    EXPECT_EQ(requests(),
              (std::vector<Bytes>{framed({0x20, 0x02, 0x04}), framed({0x20, 0x04, 0x04}), framed({0x20, 0x03, 0x04})}));
    EXPECT_EQ(settings->windowTitle(), polish ? QStringLiteral("Ustawienia") : QStringLiteral("Settings"));
    EXPECT_EQ(label("ChannelTemp2Label"), QString::fromUtf8(polish ? "Temperatura kanału 2" : "Temperature channel 2"));
    EXPECT_EQ(find<QComboBox>("ChannelMode1Box")->itemText(1), QString::fromUtf8(polish ? "Chłodzenie" : "Cooling"));
    EXPECT_EQ(button("ReadSettingsButton")->text(), "Read");
    EXPECT_EQ(button("WriteSettingsButton")->text(), "Save");

    EXPECT_EQ(find<QComboBox>("ChannelNumberBox")->currentText(), "2");
    EXPECT_EQ(find<QComboBox>("ChannelMode1Box")->currentIndex(), 1);
    EXPECT_EQ(find<QComboBox>("ChannelMode2Box")->currentIndex(), 2);
    const std::pair<const char*, const char*> edits[] = {
        {"Temp1Edit", "-5"},    {"Temp2Edit", "30"},      {"Hist1Edit", "2"},   {"Hist2Edit", "3"},
        {"Name1Edit", "Salon"}, {"Name2Edit", "Kuchnia"}, {"CH1MaxEdit", "40"}, {"CH1MinEdit", "-10"},
        {"CH2MaxEdit", "35"},   {"CH2MinEdit", "0"},
    };
    for (const auto& [name, text] : edits)
        EXPECT_EQ(editText(name), text) << name;
    const std::pair<const char*, bool> boxes[] = {
        {"CH1MaxBox", false}, {"CH1MinBox", true},   {"CH2MaxBox", true},   {"CH2MinBox", false},
        {"SMS1MaxBox", true}, {"SMS1MinBox", false}, {"SMS2MaxBox", false}, {"SMS2MinBox", true},
    };
    for (const auto& [name, on] : boxes)
        EXPECT_EQ(checked(name), on) << name;
    EXPECT_EQ(label("StatusLabel"), "") << "Show empties the read's text";

    // An answered read sets the status text that Show left empty.
    press("ReadSettingsButton");
    EXPECT_EQ(label("StatusLabel"), QString::fromUtf8(polish ? "Odczytano" : "Read OK"));

    clearLog();
    // Closing the page makes the main page read its status with command 0x03, and the TCP link is
    // closed afterwards.
    settings->close();
    EXPECT_EQ(commands(), Bytes{0x03});
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Languages, VethSettingsPageInLanguage, ::testing::Values("ENG", "POL"));

TEST_F(VethSettingsPage, ReadsWithoutAnAnswer) {
    struct Case {
        const char* what;
        std::set<uint8_t> silenced;
        Bytes commands;
        const char* status;
        const char* temperature;
    };
    // Silencing 0x02 stops the read before the alarms, leaves the typed 77 and shows no status;
    // silencing 0x04 still refills Temp1Edit from the settings answer but shows the read error.
    const Case cases[] = {
        {"no settings: the alarms are not asked for", {0x02}, {0x02}, "", "77"},
        {"no alarms", {0x04}, {0x02, 0x04}, "Read error", "-5"},
    };
    openSettings();
    for (const Case& c : cases) {
        type("Temp1Edit", "77");
        silenced = c.silenced;
        clearLog();
        press("ReadSettingsButton");
        EXPECT_EQ(commands(), c.commands) << c.what;
        EXPECT_EQ(label("StatusLabel"), c.status) << c.what;
        EXPECT_EQ(editText("Temp1Edit"), c.temperature) << c.what;
        // The boxes are cleared before the read and stay so.
        EXPECT_FALSE(checked("CH1MinBox")) << c.what;
        EXPECT_FALSE(checked("SMS1MaxBox")) << c.what;
        // Reading again with answers checks the boxes once more, so the next case proves that its
        // read clears them again.
        silenced.clear();
        press("ReadSettingsButton");
    }
}

TEST_F(VethSettingsPage, SaveWritesSettingsThenAlarmsAndNamesTheMainRows) {
    openSettings();
    // Index 0 of ChannelNumberBox goes as count 1.
    find<QComboBox>("ChannelNumberBox")->setCurrentIndex(0);
    find<QComboBox>("ChannelMode1Box")->setCurrentIndex(2);
    type("Temp1Edit", "125");
    type("Temp2Edit", "-55");
    type("Hist1Edit", "0");
    type("Hist2Edit", "5");
    type("Name1Edit", "Sypialnia");
    type("CH2MinEdit", "-20");
    find<QCheckBox>("SMS1MaxBox")->setChecked(false);
    find<QCheckBox>("SMS2MaxBox")->setChecked(true);
    clearLog();
    press("WriteSettingsButton");

    // Count 1, modes 2 and 2, 125 and -55 as 4-byte values, hysteresis 0 and 5, the two 16-byte
    // names and a 0; MakeCRC is given the frame with its last byte still 0 and its result replaces
    // that byte.
    Bytes settingsFrame{0x20, 0x06, 50, 1, 2, 2, 0, 0, 0, 125, 0xFF, 0xFF, 0xFF, 0xC9, 0, 5};
    for (const char* name : {"Sypialnia", "Kuchnia"}) {
        const Bytes field = textField(name);
        settingsFrame.insert(settingsFrame.end(), field.begin(), field.end());
    }
    settingsFrame.push_back(0);
    settingsFrame.push_back(0);
    settingsFrame.back() = MakeCRC(settingsFrame);
    // Clearing SMS1MaxBox and checking SMS2MaxBox turn smsBits 0x09 into 0x0C, -20 goes as FF FF
    // FF EC, and enableBits stays 0x06.
    const std::vector<Bytes> expected{
        settingsFrame,
        framed(
            {0x20, 0x05, 23, 0, 0, 0, 40, 0xFF, 0xFF, 0xFF, 0xF6, 0, 0, 0, 35, 0xFF, 0xFF, 0xFF, 0xEC, 0x06, 0x0C, 0}),
    };
    EXPECT_EQ(requests(), expected);
    EXPECT_EQ(label("StatusLabel"), "Save OK");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // After both answers the main page's row labels take the names from the edits.
    EXPECT_EQ(page->NameRowLabel[0]->text(), "Sypialnia");
    EXPECT_EQ(page->NameRowLabel[1]->text(), "Kuchnia");
    // The model holds the written values, so both frames reached it.
    EXPECT_EQ(veth->settings().setDegrees[1], -55);
    EXPECT_EQ(veth->alarms().limit[3], -20);
}

TEST_F(VethSettingsPage, SaveChecksStopAtTheFirstRefusalAndSendNothing) {
    struct Case {
        const char* temperature1;
        const char* temperature2;
        const char* hysteresis1;
        const char* hysteresis2;
        const char* message;
    };
    // Temperatures must lie in -55..125 and hysteresis in 0..5; the first case also has a bad
    // hysteresis, yet only the temperature 1 message comes, as the checks run temperature 1,
    // temperature 2, hysteresis 1, hysteresis 2 and stop at the first refusal.
    const Case cases[] = {
        {"126", "0", "9", "9", "Nieprawidłowa wartość w polu \"Temperatura kanału 1\""},
        {"-56", "0", "1", "1", "Nieprawidłowa wartość w polu \"Temperatura kanału 1\""},
        {"0", "126", "1", "1", "Nieprawidłowa wartość w polu \"Temperatura kanału 2\""},
        {"0", "0", "-1", "1", "Nieprawidłowa wartość w polu \"Histereza kanału 1\""},
        {"0", "0", "1", "6", "Nieprawidłowa wartość w polu \"Histereza kanału 2\""},
        {"abc", "0", "1", "1", "'abc' is not a valid integer value"},
        {"0", "0", "", "1", "'' is not a valid integer value"},
    };
    openSettings();
    for (const Case& c : cases) {
        type("Temp1Edit", c.temperature1);
        type("Temp2Edit", c.temperature2);
        type("Hist1Edit", c.hysteresis1);
        type("Hist2Edit", c.hysteresis2);
        // Emptying the messages each round lets the check see only this Save's dialog.
        dialogs.messages.clear();
        clearLog();
        press("WriteSettingsButton");
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_TRUE(requests().empty()) << c.message;
    }

    // A channel count the module sent outside the list leaves none chosen, which is no number.
    type("Hist1Edit", "1");
    // The last case left Hist1Edit empty, which gives the same text; refilling it means the
    // message can come only from the channel list.
    find<QComboBox>("ChannelNumberBox")->setCurrentIndex(-1);
    dialogs.messages.clear();
    press("WriteSettingsButton");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("'' is not a valid integer value")});
    EXPECT_TRUE(requests().empty());
}

TEST_F(VethSettingsPage, SaveFailures) {
    openSettings("POL");
    const QString mainName = page->NameRowLabel[0]->text();
    type("Name1Edit", "Nowa");

    silenced = {0x06};
    clearLog();
    press("WriteSettingsButton");
    EXPECT_EQ(commands(), Bytes{0x06}) << "the alarms are not sent after a lost settings frame";
    EXPECT_EQ(label("StatusLabel"), QString::fromUtf8("Błąd zapisu"));

    // With the alarms answer lost, both frames go out and the status is the second error text.
    silenced = {0x05};
    clearLog();
    press("WriteSettingsButton");
    EXPECT_EQ(commands(), (Bytes{0x06, 0x05}));
    EXPECT_EQ(label("StatusLabel"), QString::fromUtf8("Błąd zapisu 2"));
    EXPECT_EQ(page->NameRowLabel[0]->text(), mainName) << "names go to the main page after both answers";
    EXPECT_EQ(veth->name(1), "Nowa") << "the settings stay written";

    // A limit that is no number stops Save after the settings frame.
    silenced.clear();
    type("CH1MaxEdit", "x");
    clearLog();
    press("WriteSettingsButton");
    EXPECT_EQ(commands(), Bytes{0x06});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("'x' is not a valid integer value")});
    // The status left by the earlier Save is emptied, although the settings frame was sent.
    EXPECT_EQ(label("StatusLabel"), "");
}

TEST_F(VethSettingsPage, ALanguageSwitchLeavesTheModeListsWithoutAChoice) {
    openSettings();
    forms().Form1->Language = QStringLiteral("POL");
    // Switching the language refills the mode lists with no choice, and Save then sends 0xFF for
    // both mode bytes, at indexes 4 and 5 after the three leading bytes and the count.
    forms().Form1->UpdateLanguage();
    for (const char* name : {"ChannelMode1Box", "ChannelMode2Box"}) {
        auto* box = find<QComboBox>(name);
        EXPECT_EQ(box->currentIndex(), -1) << name;
        EXPECT_EQ(box->itemText(2), "Pomiarowy") << name;
    }
    EXPECT_EQ(button("VELMControlButton")->text(), QString::fromUtf8("Powiązanie z VELM"));
    clearLog();
    press("WriteSettingsButton");
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[0][4], 0xFF);
    EXPECT_EQ(requests()[0][5], 0xFF);
    EXPECT_EQ(veth->settings().mode[0], 0xFF);
}

TEST_F(VethSettingsPage, EachCommandClosesTheSerialPort) {
    openSettings("ENG", Line::Com);
    // Over the serial line Show sends the same two reads and the main page's status read.
    EXPECT_EQ(commands(), (Bytes{0x02, 0x04, 0x03}));
    for (const char* command : {"ReadSettingsButton", "WriteSettingsButton", "VELMControlButton"}) {
        pageWindow = settings;
        press(command);
        EXPECT_FALSE(forms().Form1->SerialPort->isOpen()) << command;
    }
    // The split page opened by VELMControlButton saves with command 0x37 and closes the port as
    // well.
    pageWindow = forms().VETHSplitForm;
    press("SaveButton");
    EXPECT_FALSE(forms().Form1->SerialPort->isOpen());
    EXPECT_EQ(commands().back(), 0x37);
}

TEST_F(VethSettingsPage, EditsTakeOnlyTheirKeys) {
    struct Case {
        const char* edit;
        const char* typed;
        const char* kept;
    };
    // The temperature edit keeps digits and a minus, the hysteresis edit digits only, the limit
    // edit stops at three characters, and the name edit drops Ł and stops at 16 characters
    // ("azienka na dole " is 16).
    const Case cases[] = {
        {"Temp1Edit", "-1a2.5", "-125"},
        {"Hist2Edit", "-3x", "3"},
        {"CH1MinEdit", "-1234", "-12"},
        {"Name1Edit", "Łazienka na dole 123", "azienka na dole "},
    };
    openSettings();
    for (const Case& c : cases) {
        QLineEdit* edit = find<QLineEdit>(c.edit);
        edit->clear();
        for (const QChar key : QString::fromUtf8(c.typed)) {
            // Each event has no key code, only the character as text, so the check covers how the
            // edit handles typed text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.kept)) << c.edit;
    }
}

class VethSplitPage : public VethSettingsPage {
protected:
    // Returns whether the enable box can be used and expects its address and number lists to
    // follow it.
    bool bindable(const char* enable, const char* address, const char* number) {
        const bool e = find<QCheckBox>(enable)->isEnabled();
        EXPECT_EQ(find<QComboBox>(address)->isEnabled(), e) << address;
        EXPECT_EQ(find<QComboBox>(number)->isEnabled(), e) << number;
        return e;
    }
};

TEST_F(VethSplitPage, OnlyAlarmsEnabledOnTheSettingsPageCanBeBound) {
    struct Case {
        uint8_t enableBits;
        bool bindable[4];
    };
    // Bit i of enableBits governs row i, in the order channel 1 max, channel 1 min, channel 2 max,
    // channel 2 min: 0x06 frees the middle two rows.
    const Case cases[] = {
        {0x00, {false, false, false, false}}, {0x06, {false, true, true, false}}, {0x0F, {true, true, true, true}}};
    const char* const rows[4][4] = {
        {"Channel1MaxBox", "VELMMax1Box", "VELMMaxNumber1Box", "MemoryMax1Box"},
        {"Channel1MinBox", "VELMMin1Box", "VELMMinNumber1Box", "MemoryMin1Box"},
        {"Channel2MaxBox", "VELMMax2Box", "VELMMaxNumber2Box", "MemoryMax2Box"},
        {"Channel2MinBox", "VELMMin2Box", "VELMMinNumber2Box", "MemoryMin2Box"},
    };
    openSettings();
    for (const Case& c : cases) {
        veth->alarms().enableBits = c.enableBits;
        pageWindow = settings;
        // Reading the settings again brings the new enableBits onto the settings page before the
        // split page opens.
        press("ReadSettingsButton");
        openSplit();
        // Opening the split page sends only the split read 0x36.
        EXPECT_EQ(commands(), Bytes{0x36});
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bindable(rows[i][0], rows[i][1], rows[i][2]), c.bindable[i]) << int(c.enableBits) << " " << i;
            // The memory boxes stay usable whatever the alarm bits.
            EXPECT_TRUE(find<QCheckBox>(rows[i][3])->isEnabled());
        }
        split->close();
        // The closed split page is popped so openSplit's count of three opened dialogs holds in
        // the next round.
        dialogs.opened.pop_back();
    }
}

TEST_F(VethSplitPage, ReadAndSaveTheBindings) {
    openSettings("POL");
    // Channel 1: max bound to VELM 3 channel 8 with memory; min to an address outside the list.
    veth->split() = {1, 0, 3, 16, 7, 8, 0x01, 0, 1, 0, 15, 0, 2, 0x02};
    openSplit();
    EXPECT_EQ(split->windowTitle(), QString::fromUtf8("Powiązanie z VELM"));
    EXPECT_EQ(label("AdrMaxLabel"), "Adres VELM");
    EXPECT_EQ(label("EnableMinLabel"), QString::fromUtf8("Wł"));
    EXPECT_EQ(button("ReadButton")->text(), "Odczytaj");
    // The split page's channel labels are the names read on the settings page.
    EXPECT_EQ(label("Channel1Label"), "Salon");
    EXPECT_EQ(label("Channel2Label"), "Kuchnia");
    EXPECT_TRUE(checked("Channel1MaxBox"));
    EXPECT_FALSE(checked("Channel1MinBox"));
    EXPECT_TRUE(checked("Channel2MinBox"));
    EXPECT_EQ(find<QComboBox>("VELMMax1Box")->currentText(), "3");
    // Channel byte 7 shows as "8", each code shown plus one; channel code 8 and address 16 fall
    // outside the lists.
    EXPECT_EQ(find<QComboBox>("VELMMaxNumber1Box")->currentText(), "8");
    EXPECT_EQ(find<QComboBox>("VELMMin1Box")->currentIndex(), -1) << "a code outside the list selects nothing";
    EXPECT_EQ(find<QComboBox>("VELMMinNumber1Box")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>("VELMMin2Box")->currentText(), "15");
    // Memory byte 0x01 checks the max box and 0x02 the min box.
    EXPECT_TRUE(checked("MemoryMax1Box"));
    EXPECT_FALSE(checked("MemoryMin1Box"));
    EXPECT_TRUE(checked("MemoryMin2Box"));

    find<QCheckBox>("Channel2MaxBox")->setChecked(true);
    find<QComboBox>("VELMMax2Box")->setCurrentIndex(9);
    find<QCheckBox>("MemoryMax2Box")->setChecked(true);
    clearLog();
    // Unselected lists go as 0xFF (channel 1 min's address and channel); channel 2 becomes 1, 1,
    // addresses 9 and 15, channels 0 and 2, memory 0x03, and byte 9 of the record is channel 2
    // max's address.
    press("SaveButton");
    EXPECT_EQ(requests(),
              std::vector<Bytes>{framed({0x20, 0x37, 18, 1, 0, 3, 0xFF, 7, 0xFF, 0x01, 1, 1, 9, 15, 0, 2, 0x03})});
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(veth->split()[9], 9);

    // Without an answer the boxes stay cleared and the lists keep their choice.
    silenced = {0x36};
    press("ReadButton");
    EXPECT_FALSE(checked("Channel1MaxBox"));
    EXPECT_FALSE(checked("MemoryMax2Box"));
    EXPECT_EQ(find<QComboBox>("VELMMax2Box")->currentText(), "9");
}

} // namespace
} // namespace orvalis::test
