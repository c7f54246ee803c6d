// The eight-channel settings page against the simulator: Show's lists and its single read (the
// channel list disabled meanwhile), a change of channel, Save's frames with the bytes the page
// does not fill sent as 0, its failure texts, and the values it refuses before sending.
#include "VethPageFixture.h"
#include "app/OknoGlowne.h"
#include "link/Frame.h"
#include "link/TcpLink.h"
#include "modules/veth/VETHWifiUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>
#include <set>

namespace orvalis::test {
namespace {

class VethWSettingsPage : public VethPageFixture {
protected:
    // The W module sits at address 2, so its frames start with 0x22.
    void openSettings(const char* language = "ENG") {
        auto module = std::make_unique<BentVeth>(2, "VETH_08W");
        module->intercept = [this](const sim::Request& request, std::optional<sim::Answer>& answer) {
            // For each request this records whether the channel list was enabled; before the page
            // exists w() is null and false is recorded.
            listEnabledDuringReads.push_back(w() && w()->ChannelNumberCB->isEnabled());
            if (!silenced.count(request.command()))
                return false;
            answer.reset();
            return true;
        };
        veth = module.get();
        // Model channel 1 gets set word 2154 and hysteresis word 25, both in hundredths; channel 4
        // gets 2156, mode 5, which is outside the mode list, and a name ending in byte 0xBF.
        veth->setSetWord(1, 2154);
        veth->setHysteresisWord(1, 25);
        veth->setMode(1, 1);
        veth->setEnabled(1, false);
        veth->setName(1, "Salon");
        veth->setSetWord(4, 2156);
        veth->setMode(4, 5);
        veth->setName(4, "Gara\xBF");
        place(std::move(module));
        open("", Line::Tcp, language);
        connectModule(2);
        clearLog();
        // The record is emptied after connecting so it holds only the requests Settings makes.
        listEnabledDuringReads.clear();
        press("SettingsButton");
        ASSERT_EQ(dialogs.opened.size(), 2u);
        ASSERT_EQ(static_cast<QWidget*>(dialogs.opened.back()), w());
        pageWindow = w();
    }
    TVETHWSettingsForm* w() { return forms().VETHWSettingsForm; }
    // Fills the edits and presses Save with an empty log and no old messages, so each check sees
    // only this Save.
    void save(const char* temperature, const char* hysteresis, const char* name) {
        w()->TempCB->setEditText(QString::fromUtf8(temperature));
        w()->HistCB->setEditText(QString::fromUtf8(hysteresis));
        w()->NameEdit->setText(QString::fromUtf8(name));
        clearLog();
        dialogs.messages.clear();
        press("SaveButton");
    }

    BentVeth* veth = nullptr;
    std::set<uint8_t> silenced;
    std::vector<bool> listEnabledDuringReads;
};

class VethWSettingsPageInLanguage : public VethWSettingsPage, public ::testing::WithParamInterface<const char*> {};

TEST_P(VethWSettingsPageInLanguage, ShowFillsTheListsAndReadsChannelOneOnce) {
    const bool polish = QLatin1String(GetParam()) == QLatin1String("POL");
    // The Polish run sets the default locale, so the lists show a comma and Save expects one.
    if (polish)
        QLocale::setDefault(QLocale(QLocale::Polish));
    openSettings(GetParam());
    // One read of channel 1; the main page's status when the page is done, none when it closes.
    EXPECT_EQ(requests(), (std::vector<Bytes>{framed({0x22, 0x04, 0x05, 0}), framed({0x22, 0x01, 0x06, 0, 0}),
                                              framed({0x22, 0x03, 0x04})}));
    // List index 0 goes as channel byte 0 and reads the model's channel 1; the list is disabled
    // for both read frames and enabled again before the status read.
    EXPECT_EQ(listEnabledDuringReads, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(w()->ChannelNumberCB->isEnabled());
    EXPECT_EQ(w()->ChannelNumberCB->currentIndex(), 0);

    // 401 temperatures from 10 to 50 in steps of 0.1, and 50 hysteresis values from 0.1 to 5.
    EXPECT_EQ(w()->TempCB->count(), 401);
    EXPECT_EQ(w()->TempCB->itemText(0), "10");
    EXPECT_EQ(w()->TempCB->itemText(1), polish ? "10,1" : "10.1");
    EXPECT_EQ(w()->TempCB->itemText(400), "50");
    EXPECT_EQ(w()->HistCB->count(), 50);
    EXPECT_EQ(w()->HistCB->itemText(0), polish ? "0,1" : "0.1");
    EXPECT_EQ(w()->HistCB->itemText(49), "5");

    // Set word 2154 is shown to one decimal as 21.5.
    EXPECT_EQ(w()->TempCB->currentText(), polish ? "21,5" : "21.5");
    EXPECT_EQ(w()->HistCB->currentText(), polish ? "0,25" : "0.25") << "the hysteresis is not rounded";
    EXPECT_EQ(w()->ModeCB->currentText(), polish ? "Pomiarowy" : "Measuring");
    EXPECT_EQ(w()->NameEdit->text(), "Salon");
    EXPECT_FALSE(w()->EnableBox->isChecked());
    EXPECT_EQ(label("TempLabel"), polish ? "Temperatura" : "Temperature");
    EXPECT_EQ(label("HistLabel"), polish ? "Histereza" : "Hysteresis");
    EXPECT_EQ(w()->ModeCB->itemText(0), polish ? "Termostat" : "Thermostat");
    EXPECT_EQ(button("SaveButton")->text(), polish ? "Zapisz" : "Save");
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());

    // Save reads the numbers with the same separator.
    save(polish ? "21,3" : "21.3", polish ? "0,3" : "0.3", "Salon");
    EXPECT_EQ(label("StatusLabel"), polish ? QString::fromUtf8("Zapis ustawień OK") : QString("Write settings OK"));
    // 21.3 and 0.3 are stored as hundredths, 2130 and 30.
    EXPECT_EQ(veth->setWord(1), 2130);
    EXPECT_EQ(veth->hysteresisWord(1), 30);

    clearLog();
    w()->close();
    EXPECT_TRUE(requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, VethWSettingsPageInLanguage, ::testing::Values("ENG", "POL"));

TEST_F(VethWSettingsPage, ChoosingAChannelReadsIt) {
    openSettings();
    w()->ChannelNumberCB->setCurrentIndex(3);
    clearLog();
    // The log is emptied after setCurrentIndex, so only the reads the activated signal causes are
    // counted.
    emit w()->ChannelNumberCB->activated(3);
    EXPECT_EQ(requests(), (std::vector<Bytes>{framed({0x22, 0x04, 0x05, 3}), framed({0x22, 0x01, 0x06, 3, 0})}));
    EXPECT_EQ(w()->TempCB->currentText(), "21.6");
    EXPECT_EQ(w()->ModeCB->currentIndex(), -1) << "a mode outside the list selects nothing";
    // Byte 0xBF comes back after "Gara" as the character with that code.
    EXPECT_EQ(w()->NameEdit->text(), QString::fromUtf8("Garaż").left(4) + QChar(0xBF));
    // Channel 4 was not disabled in the model, so its box is checked.
    EXPECT_TRUE(w()->EnableBox->isChecked());
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());
}

TEST_F(VethWSettingsPage, SaveSendsBothFramesWithTheUnfilledBytesZero) {
    openSettings();
    w()->EnableBox->setChecked(true);
    w()->ModeCB->setCurrentIndex(0);
    // The 19-character name goes as its first 16 characters.
    save("21.3", "0.3", "A name of twenty ch");
    Bytes nameFrame{0x22, 0x02, 23, 0};
    const char* first16 = "A name of twenty";
    nameFrame.insert(nameFrame.end(), first16, first16 + 16);
    nameFrame.insert(nameFrame.end(), {1, 0});
    nameFrame.push_back(0);
    nameFrame.back() = MakeCRC(nameFrame);
    // Settings frame: channel 0, mode index 0, 2130 as 08 52, 30 as 00 1E, then the 0 at byte 9;
    // name frame: channel, 16 characters, enabled 1, the 0 at byte 21 and the MakeCRC byte, 23 in
    // all.
    EXPECT_EQ(requests(), (std::vector<Bytes>{framed({0x22, 0x05, 11, 0, 0, 0x08, 0x52, 0x00, 30, 0}), nameFrame}));
    EXPECT_EQ(label("StatusLabel"), "Write settings OK");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(veth->setWord(1), 2130);
    EXPECT_EQ(veth->hysteresisWord(1), 30);
    EXPECT_EQ(veth->name(1), "A name of twenty");
    EXPECT_FALSE(forms().Form1->TCPIP->isOpen());
}

TEST_F(VethWSettingsPage, SaveFailureTexts) {
    struct Case {
        std::set<uint8_t> silenced;
        const char* english;
        const char* polish;
    };
    // A name frame that is answered never turns a lost settings frame into success.
    const Case cases[] = {
        {{0x05}, "Write settings error", "Błąd zapisu ustawień"},
        {{0x02}, "Write name error", "Błąd zapisu nazwy"},
        {{0x05, 0x02}, "Write name error", "Błąd zapisu nazwy"},
    };
    openSettings("POL");
    // Both frames go out in every case, and a lost name answer gives the name text whether or not
    // the settings answer was lost too.
    for (const Case& c : cases) {
        silenced = c.silenced;
        save("20", "1", "Salon");
        // The log holds 0x05 for the settings frame, then 0x02 for the name.
        EXPECT_EQ(commands(), (Bytes{0x05, 0x02})) << c.english;
        EXPECT_EQ(label("StatusLabel"), QString::fromUtf8(c.polish)) << c.english;
    }
}

TEST_F(VethWSettingsPage, ValuesRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* temperature;
        const char* hysteresis;
        const char* name;
        const char* message;
    };
    // Numbers must use the locale's separator: under English, "21,3" is refused like text.
    const Case cases[] = {
        {"abc", "1", "x", "'abc' is not a valid floating point value"},
        {"", "1", "x", "'' is not a valid floating point value"},
        {"21,3", "1", "x", "'21,3' is not a valid floating point value"},
        {"20", "1.2.3", "x", "'1.2.3' is not a valid floating point value"},
        // Hundredths that a 16-bit word cannot hold.
        {"655.36", "1", "x", "Invalid value in the field \"Temperature\""},
        {"20", "-0.1", "x", "Invalid value in the field \"Hysteresis\""},
        // A character whose low byte is another letter.
        {"20", "1", "Łazienka", "The name holds a character the module cannot store: Ł"},
    };
    openSettings();
    for (const Case& c : cases) {
        save(c.temperature, c.hysteresis, c.name);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_TRUE(requests().empty()) << c.message;
    }
    // The upper limit 655.35 becomes word 65535, hysteresis 0 is allowed, and Ó goes as the single
    // byte 0xD3.
    save("655.35", "0", "Ó");
    EXPECT_EQ(commands(), (Bytes{0x05, 0x02})) << "the largest word and a Latin-1 letter are sent";
    EXPECT_EQ(veth->setWord(1), 65535);
    EXPECT_EQ(veth->name(1), "\xD3");
}

} // namespace
} // namespace orvalis::test
