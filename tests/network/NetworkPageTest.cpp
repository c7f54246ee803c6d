// The WIFI, LAN, GUID and GSM Supla pages against the simulator over TCP: the order of their
// reads and where each chain stops, the frames each Save sends and where it stops, the inputs
// refused before any frame, the GUID page's address per opener, and the default settings.
#include "velm/BentVelm.h"
#include "velm/VelmPageFixture.h"

#include "addons/GSMSuplaUnit.h"
#include "addons/GUIDUnit.h"
#include "addons/LANUnit.h"
#include "addons/NetworkFrames.h"
#include "addons/WIFIUnit.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "link/SerialLink.h"
#include "modules/veth/VETHUnit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace orvalis::test {
namespace {

// Fixture for the add-on pages. It keeps a raw pointer to the placed module, so tests can change
// the simulated add-on or silence commands after it is on the bus.
class NetworkPage : public VelmPageFixture {
protected:
    // A VELM module 0 of `variant`, whose answers the test can silence, identified on the VELM
    // page; `more` adds bus lines.
    void connectVelm(const char* variant, const char* more = "") {
        auto made = std::make_unique<BentVelm>(0, variant);
        // The pointer is taken before the unique_ptr moves into place(), so it points at the model
        // place() now holds.
        module = made.get();
        place(std::move(made));
        open(more);
        connectModule(0);
    }
    // The add-on page the VELM page's add-on button opens; the page has run its Show.
    QWidget* openAddon() {
        pageWindow = forms().VELMForm;
        // The log is cleared before the press, so commands() afterwards holds only what the add-on
        // page sends when shown.
        clearLog();
        press("GSMSettingsButton");
        // The most recently opened dialog becomes pageWindow, so edit(), label() and press() look
        // inside the add-on page.
        pageWindow = dialogs.opened.back();
        return pageWindow;
    }
    void reopen() {
        // Hiding first makes the next press show the page again, so its reads run again under the
        // current silence.
        pageWindow->hide();
        openAddon();
    }
    // The page opened directly, as its opener would.
    void openPage(QDialog* page) {
        clearLog();
        showModal(page);
        pageWindow = page;
    }
    // The module answers nothing to these commands.
    void silence(std::set<uint8_t> codes) {
        // Each call replaces the previous intercept, so an empty set makes the module answer
        // everything again; the codes are captured by value.
        module->intercept = [codes](const sim::Request& request, std::optional<sim::Answer>&) {
            return codes.count(request.command()) > 0;
        };
    }
    QLineEdit* edit(const char* name) {
        // A missing child records a failure and returns null.
        auto* found = pageWindow->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    bool checked(const char* name) {
        auto* found = pageWindow->findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        // A missing box also counts as unchecked.
        return found && found->isChecked();
    }
    // Ctrl with no other modifier; the Ctrl+Shift check further down shows the pages ignore other
    // combinations.
    void ctrlKey(const char* editName, Qt::Key key) { QTest::keyClick(edit(editName), key, Qt::ControlModifier); }
    // The payload of the first request with `command` since the log was cleared.
    Bytes payloadOf(uint8_t command) {
        // frame[1] is the command, and the payload runs from byte 3 up to, but not including, the
        // checksum byte.
        for (const Bytes& frame : requests())
            if (frame[1] == command)
                return Bytes(frame.begin() + 3, frame.end() - 1);
        ADD_FAILURE() << "no request " << int(command);
        return {};
    }
    bool bothEnabled(const char* read, const char* save) {
        return button(read)->isEnabled() && button(save)->isEnabled();
    }

    BentVelm* module = nullptr;
};

Bytes bytesOf(const char* text) {
    // qstrlen stops at the first zero, so a text with an embedded \0 gives only the bytes before
    // it.
    return Bytes(text, text + qstrlen(text));
}

template <size_t N> void setText(std::array<uint8_t, N>& field, const char* text) {
    // Only the bytes before the first zero of `text` reach the field.
    sim::setField(field, bytesOf(text));
}

TEST_F(NetworkPage, WifiShowReadsStatusNameAndPasswordThenTheSuplaRecordEachChainStoppingAtItsFirstSilence) {
    connectVelm("VELM-08W");
    struct Case {
        std::set<uint8_t> silent;
        Bytes sent;
    };
    // Reads run 0x0A, 0x0C, 0x0E, then 0x10, 0x12, 0x15. A silence at 0x0A or 0x0C ends the first
    // chain there but the second still runs, while a silence at 0x10 or 0x12 ends the second.
    const Case cases[] = {
        {{}, {0x0A, 0x0C, 0x0E, 0x10, 0x12, 0x15}}, {{0x0A}, {0x0A, 0x10, 0x12, 0x15}},
        {{0x0C}, {0x0A, 0x0C, 0x10, 0x12, 0x15}},   {{0x10}, {0x0A, 0x0C, 0x0E, 0x10}},
        {{0x12}, {0x0A, 0x0C, 0x0E, 0x10, 0x12}},
    };
    // Opened once first, so each case can hide and reopen with its own silence.
    openAddon();
    for (const Case& c : cases) {
        silence(c.silent);
        reopen();
        // The failure message shows the silenced command, or 0 when none is silenced.
        EXPECT_EQ(commands(), c.sent) << (c.silent.empty() ? 0 : int(*c.silent.begin()));
        for (const Bytes& frame : requests())
            EXPECT_EQ(frame[0], 0x10);
    }
}

TEST_F(NetworkPage, WifiShowFillsThePageFromTheModule) {
    connectVelm("VELM-08WIZ");
    sim::WifiAddon& wifi = *module->wifi();
    wifi.useWifi = true;
    wifi.wifiState = 4;
    wifi.staticIp = true;
    setText(wifi.ip, "192.168.100.200");
    setText(wifi.gateway, "192.168.1.1");
    setText(wifi.netmask, "255.255.255.0");
    wifi.suplaState = 4;
    wifi.resultCode = 5;
    // The name is stored as the UTF-8 pairs the name encoder produces, so the page must show
    // Zażółć.
    wifi.name = {'Z', 'a', 0xC5, 0xBC, 0xC3, 0xB3, 0xC5, 0x82, 0xC4, 0x87};
    // The password holds ł as the single byte 0xB3, and the page must show it as hasło.
    setText(wifi.password, "has\xb3o");
    wifi.supla.locationId = -1;
    setText(wifi.supla.locationPassword, "83b7");
    // The last GUID byte becomes the last two digits of GLabel, after 30 zeros.
    wifi.supla.guid[15] = 0xAB;
    // bytesOf stops at the zero, so the server field holds only svr, which is what the page shows.
    setText(wifi.supla.server, "svr\0x");
    setText(wifi.supla.port, "2015");
    wifi.supla.use = true;
    setText(wifi.supla.deviceName, "Sterownik");

    openAddon();
    EXPECT_TRUE(checked("UseWifiBox"));
    EXPECT_EQ(label("WifiStatusLab"), QStringLiteral("Connected"));
    EXPECT_EQ(label("SuplaStatusLab"), QStringLiteral("BAD_CREDENTIALS"));
    EXPECT_TRUE(checked("StaticIPBox"));
    EXPECT_EQ(edit("StaticIPEdit")->text(), QStringLiteral("192.168.100.200"));
    EXPECT_TRUE(edit("StaticIPEdit")->isEnabled());
    // The RSSI comes from the simulated add-on's own status, since this test does not set it.
    EXPECT_EQ(label("RSSILabel"), QStringLiteral("RSSI: -67 dBm"));
    EXPECT_TRUE(shown("GatewayEdit"));
    EXPECT_EQ(edit("GatewayEdit")->text(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(edit("NetMaskEdit")->text(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(edit("NetworkEdit")->text(), QStringLiteral("Zażółć"));
    EXPECT_EQ(edit("PasswordEdit")->text(), QStringLiteral("hasło"));
    EXPECT_EQ(edit("LocalizationEdit")->text(), QStringLiteral("-1"));
    EXPECT_EQ(edit("LocalizationPassEdit")->text(), QStringLiteral("83b7"));
    EXPECT_EQ(label("GLabel"), QString(30, u'0') + QStringLiteral("AB"));
    EXPECT_EQ(edit("SerwerEdit")->text(), QStringLiteral("svr"));
    EXPECT_EQ(edit("PortEdit")->text(), QStringLiteral("2015"));
    EXPECT_TRUE(checked("UseSupplaBox"));
    EXPECT_EQ(edit("DeviceNameEdit")->text(), QStringLiteral("Sterownik"));

    // Result 0 keeps the state's text; a short status shows no signal and keeps the addresses.
    wifi.resultCode = 0;
    wifi.staticIp = false;
    // Length 27 ends before the RSSI and the addresses, so the signal label empties and the
    // gateway keeps its earlier text.
    wifi.statusLength = 27;
    pageWindow->findChild<QPushButton*>(QStringLiteral("ReadButton"))->click();
    EXPECT_EQ(label("SuplaStatusLab"), QStringLiteral("Server registred"));
    EXPECT_EQ(label("RSSILabel"), QString());
    EXPECT_EQ(edit("GatewayEdit")->text(), QStringLiteral("192.168.1.1"));
    // With static IP off after the read, the IP edit is disabled.
    EXPECT_FALSE(edit("StaticIPEdit")->isEnabled());
}

TEST_F(NetworkPage, WifiWithoutWizHidesGatewayAndNetmaskAndWritesShortSettings) {
    connectVelm("VELM-08W");
    openAddon();
    // Without WIZ the gateway and netmask edits are hidden.
    EXPECT_FALSE(shown("GatewayEdit"));
    EXPECT_FALSE(shown("NetMaskEdit"));
    EXPECT_EQ(label("RSSILabel"), QString());
    clearLog();
    press("SaveButton");
    // 17 payload bytes are the short settings: two flags and the 15-byte IP.
    EXPECT_EQ(payloadOf(0x0B).size(), 17u);
}

TEST_F(NetworkPage, WifiSaveWritesSettingsNameAndPasswordStoppingAtTheFirstSilence) {
    connectVelm("VELM-08WIZ");
    openAddon();
    struct Case {
        std::set<uint8_t> silent;
        Bytes sent;
        const char* shown;
    };
    // Save writes 0x0B, 0x0D and 0x0F in order; a silence stops the chain at that command and
    // shows Save error.
    const Case cases[] = {
        {{0x0B}, {0x0B}, "Save error"},
        {{0x0D}, {0x0B, 0x0D}, "Save error"},
        {{0x0F}, {0x0B, 0x0D, 0x0F}, "Save error"},
        {{}, {0x0B, 0x0D, 0x0F}, "Save OK"},
    };
    for (const Case& c : cases) {
        silence(c.silent);
        // The box and edits are set again each round, so each save sends the same values.
        setCheckedByCode(pageWindow->findChild<QCheckBox*>(QStringLiteral("StaticIPBox")), true);
        edit("NetworkEdit")->setText(QStringLiteral("Zażółć"));
        edit("PasswordEdit")->setText(QStringLiteral("hasło"));
        edit("StaticIPEdit")->setText(QStringLiteral("10.0.0.2"));
        edit("GatewayEdit")->setText(QStringLiteral("10.0.0.1"));
        clearLog();
        press("SaveButton");
        EXPECT_EQ(commands(), c.sent) << c.shown;
        EXPECT_EQ(label("WifiStatusLab"), QString::fromLatin1(c.shown));
        // The buttons come back enabled whether the save failed or not.
        EXPECT_TRUE(bothEnabled("ReadButton", "SaveButton"));
    }
    const sim::WifiAddon& wifi = *module->wifi();
    // These hold after the last, silence-free round, when every write reached the module.
    EXPECT_TRUE(wifi.staticIp);
    EXPECT_EQ(wifi.gateway[7], '1');
    // Zażółć's 10 bytes and 26 zeros make the 36 stored name bytes.
    EXPECT_EQ(wifi.name.size(), 36u);
    EXPECT_EQ(Bytes(wifi.name.begin(), wifi.name.begin() + 4), (Bytes{'Z', 'a', 0xC5, 0xBC}));
    EXPECT_EQ(wifi.password[3], 0xB3) << "the password goes without letter pairs";
    // requests()[1] is the name write, and its length byte is 40, as in the frames test.
    EXPECT_EQ(requests()[1][2], 40) << "L of Zażółć";
}

TEST_F(NetworkPage, WifiSaveRefusesANameOrPasswordTheModuleCannotTakeBeforeAnyFrame) {
    connectVelm("VELM-08W");
    openAddon();
    struct Case {
        const char* what;
        QString name;
        QString password;
        bool usb;
    };
    // 33 characters are refused on any line. On USB, 31 ś as pairs plus x make 63 name bytes and a
    // 67-byte frame, which is refused too.
    const Case cases[] = {
        {"name of 33 characters", QString(33, u'n'), QStringLiteral("p"), false},
        {"password of 33 characters", QStringLiteral("n"), QString(33, u'p'), false},
        {"name needing 67 bytes on USB", QString(31, u'ś') + u'x', QStringLiteral("p"), true},
    };
    // A reference to Form1's line setting, so assigning it switches the line for the next save.
    QString& line = forms().Form1->Polaczenie;
    for (const Case& c : cases) {
        edit("NetworkEdit")->setText(c.name);
        edit("PasswordEdit")->setText(c.password);
        // Only the refusal is looked at: nothing reaches the line.
        const QString used = line;
        // The line is set to USB only around the press and restored right after it, so later cases
        // and the final save use the fixture's line.
        if (c.usb)
            line = QStringLiteral("USB");
        dialogs.messages.clear();
        clearLog();
        press("SaveButton");
        line = used;
        EXPECT_TRUE(requests().empty()) << c.what;
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.what;
        EXPECT_TRUE(bothEnabled("ReadButton", "SaveButton")) << c.what;
        // A refused name stays in its edit.
        EXPECT_EQ(edit("NetworkEdit")->text(), c.name) << c.what;
    }
    // The same long name goes over TCP, which has no report size.
    edit("NetworkEdit")->setText(QString(31, u'ś') + u'x');
    edit("PasswordEdit")->setText(QStringLiteral("p"));
    press("SaveButton");
    EXPECT_EQ(label("WifiStatusLab"), QStringLiteral("Save OK"));
    // The same 32 characters fill all positions, so the stored name is 63 bytes with no zero
    // added.
    EXPECT_EQ(module->wifi()->name.size(), 63u);
}

TEST_F(NetworkPage, SuplaSaveChecksPortLocationAndServerBeforeAnyFrame) {
    connectVelm("VELM-08W");
    openAddon();
    struct Case {
        const char* port;
        const char* location;
        QString server;
        const char* message;
    };
    // Each case breaks one field. 70000 gives the short Port Error, while a port that is not a
    // number or a bad ID names the text typed.
    const Case cases[] = {
        {"70000", "1", QStringLiteral("s"), "Port Error"},
        {"20x", "1", QStringLiteral("s"), "Server port: '20x' is not a number."},
        {"2015", "1e3", QStringLiteral("s"),
         "Localization ID: '1e3' is not a whole number from -2147483648 to "
         "2147483647."},
        {"2015", "2147483648", QStringLiteral("s"),
         "Localization ID: '2147483648' is not a whole number from -2147483648 to 2147483647."},
        {"2015", "1", QString(33, u's'), "Server address: at most 32 characters."},
    };
    for (const Case& c : cases) {
        edit("PortEdit")->setText(QString::fromLatin1(c.port));
        edit("LocalizationEdit")->setText(QString::fromLatin1(c.location));
        edit("SerwerEdit")->setText(c.server);
        dialogs.messages.clear();
        clearLog();
        press("SaveSuplaButton");
        EXPECT_TRUE(requests().empty()) << c.message;
        // Exactly one message, the one for the broken field.
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(bothEnabled("ReadSuplaButton", "SaveSuplaButton"));
        // The refused text stays in the edit.
        EXPECT_EQ(edit("LocalizationEdit")->text(), QString::fromLatin1(c.location)) << "typed text stays";
    }
}

TEST_F(NetworkPage, SuplaSaveWritesTheRecordStoppingAtTheFirstSilence) {
    connectVelm("VELM-08W");
    openAddon();
    struct Case {
        std::set<uint8_t> silent;
        Bytes sent;
    };
    // Record writes go 0x11, 0x13, 0x16, and a silence stops them at that command with no message
    // shown.
    for (const Case& c : {Case{{0x11}, {0x11}}, Case{{0x13}, {0x11, 0x13}}, Case{{}, {0x11, 0x13, 0x16}}}) {
        silence(c.silent);
        // An empty port and location are saved as 0, and the edits then show 0.
        edit("PortEdit")->clear();
        edit("LocalizationEdit")->clear();
        edit("LocalizationPassEdit")->setText(QStringLiteral("83b7"));
        edit("SerwerEdit")->setText(QStringLiteral("svr.example.org"));
        edit("DeviceNameEdit")->setText(QStringLiteral("Dom"));
        clearLog();
        press("SaveSuplaButton");
        EXPECT_EQ(commands(), c.sent);
        EXPECT_TRUE(bothEnabled("ReadSuplaButton", "SaveSuplaButton"));
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(edit("PortEdit")->text(), QStringLiteral("0"));
    EXPECT_EQ(edit("LocalizationEdit")->text(), QStringLiteral("0"));
    const sim::SuplaRecord& record = module->wifi()->supla;
    EXPECT_EQ(record.port[0], '0');
    EXPECT_EQ(record.server[0], 's');
    EXPECT_EQ(record.deviceName[2], 'm');
    // The server write's last payload byte is frame byte 40, where the use flag goes; it is 0
    // here.
    EXPECT_EQ(payloadOf(0x13).back(), 0) << "use flag at byte 40";
}

TEST_F(NetworkPage, WifiDefaultSettingsOnlyFillThePage) {
    connectVelm("VELM-08W");
    openAddon();
    // Static IP is checked first, so the defaults can be seen turning it off and disabling the
    // edit.
    setCheckedByCode(pageWindow->findChild<QCheckBox*>(QStringLiteral("StaticIPBox")), true);
    ASSERT_TRUE(edit("StaticIPEdit")->isEnabled());
    // The confirmation is answered yes, so the defaults are applied.
    dialogs.answerNextQuestion(true);
    clearLog();
    ctrlKey("NetworkEdit", Qt::Key_D);
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Default settings???")});
    // Defaults fill the edits only, and nothing is sent.
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(edit("NetworkEdit")->text(), QStringLiteral("Gdmxbp_AAFP"));
    EXPECT_EQ(edit("PasswordEdit")->text(), QStringLiteral("5m8pT261"));
    EXPECT_EQ(edit("StaticIPEdit")->text(), QStringLiteral("192.168.1.4"));
    EXPECT_FALSE(edit("StaticIPEdit")->isEnabled());
    EXPECT_TRUE(edit("SerwerEdit")->text().endsWith(QLatin1String(".example.org")));
    EXPECT_EQ(edit("PortEdit")->text(), QStringLiteral("2015"));
    // The device name defaults to the module's symbol.
    EXPECT_EQ(edit("DeviceNameEdit")->text(), QStringLiteral("VELM-08W"));
    EXPECT_EQ(edit("LocalizationEdit")->text(), QStringLiteral("1999"));
    EXPECT_EQ(edit("LocalizationPassEdit")->text(), QStringLiteral("83b7"));
    // Ctrl with another modifier is not the shortcut.
    QTest::keyClick(edit("NetworkEdit"), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+D raised no second question.
    EXPECT_EQ(dialogs.questions.size(), 1);
}

TEST_F(NetworkPage, GuidPageAddressesTheModuleOfItsOpener) {
    // The extra lines put VELM modules at 3, 4 and 5.
    connectVelm("VELM-08W", "VELM 3 VELM-08W\nVELM 4 VELM-08L\nVELM 5 VELM-04G\n");
    forms().WIFIForm->WifiAddr = 0x13;
    forms().LANForm->LANAddr = 0x14;
    // The VELM page selects module 5, which the GSM and empty cases address as 0x15.
    forms().VELMForm->AddrCB->setCurrentIndex(5);
    struct Case {
        const char* module;
        uint8_t address;
    };
    // WIFI uses WifiAddr and LAN uses LANAddr, while GSM or an empty Module both use the VELM
    // page's selection.
    for (const Case& c : {Case{"WIFI", 0x13}, Case{"LAN", 0x14}, Case{"GSM", 0x15}, Case{"", 0x15}}) {
        forms().GSMSuplaForm->Module = QString::fromLatin1(c.module);
        // Hidden first, so each open runs the page's read again.
        forms().GUIDForm->hide();
        openPage(forms().GUIDForm);
        // Showing the page sends one request with command 0x10 to the chosen address.
        ASSERT_EQ(requests().size(), 1u) << c.module;
        EXPECT_EQ(requests()[0][0], c.address) << c.module;
        EXPECT_EQ(requests()[0][1], 0x10);
        EXPECT_EQ(edit("GUIDEdit")->text(), QString(32, u'0')) << c.module;
    }
}

TEST_F(NetworkPage, CtrlGOpensTheGuidPageForTheWifiModule) {
    connectVelm("VELM-08W");
    // GUID byte 0 becomes the first two digits shown.
    module->wifi()->supla.guid[0] = 0x5C;
    openAddon();
    clearLog();
    // Ctrl+G in the server edit opens the GUID page and sets its Module to WIFI.
    ctrlKey("SerwerEdit", Qt::Key_G);
    ASSERT_EQ(dialogs.opened.back(), static_cast<QDialog*>(forms().GUIDForm));
    EXPECT_EQ(forms().GSMSuplaForm->Module, QStringLiteral("WIFI"));
    pageWindow = forms().GUIDForm;
    EXPECT_EQ(edit("GUIDEdit")->text(), QStringLiteral("5C") + QString(30, u'0'));
}

TEST_F(NetworkPage, GuidSaveWritesTypedDigitsAndASecondSaveTheSameGuid) {
    connectVelm("VELM-08W");
    forms().GSMSuplaForm->Module = QStringLiteral("WIFI");
    // WifiAddr 0x10 points the GUID page at module 0.
    forms().WIFIForm->WifiAddr = 0x10;
    openPage(forms().GUIDForm);
    QLineEdit* guid = edit("GUIDEdit");
    guid->clear();
    // Eight hex digits are kept from the keys typed.
    QTest::keyClicks(guid, QStringLiteral("0a1b-2c z3d"));
    EXPECT_EQ(guid->text(), QStringLiteral("0A1B2C3D")) << "a–f become A–F, other keys type nothing";
    clearLog();
    press("SaveButton");
    // After the first save the edit shows Save OK, yet the second writes the same GUID, so the
    // page keeps the digits apart from the edit's text.
    press("SaveButton");
    // Four bytes from the eight digits, padded on the right with zeros to 16.
    const Bytes written{0x0A, 0x1B, 0x2C, 0x3D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(requests().size(), 2u);
    for (const Bytes& frame : requests())
        EXPECT_EQ(Bytes(frame.begin() + 3, frame.end() - 1), written);
    EXPECT_EQ(guid->text(), QStringLiteral("Save OK"));
    EXPECT_EQ(module->wifi()->supla.guid[1], 0x1B);
    EXPECT_TRUE(dialogs.messages.empty());

    // A pasted GUID keeps its blanks; Save refuses it rather than write another GUID.
    QGuiApplication::clipboard()->setText(QStringLiteral("{0x12, 0x34}"));
    // The paste is cleaned as cleanPastedGuid does and keeps its blank, so the save below sends
    // nothing and shows one message.
    QTest::keyClick(guid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(guid->text(), QStringLiteral("12 34"));
    clearLog();
    press("SaveButton");
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(guid->text(), QStringLiteral("12 34"));
}

TEST_F(NetworkPage, LanShowReadsCredentialsStateAndNameStoppingAtTheFirstSilence) {
    connectVelm("VELM-08L");
    openAddon();
    struct Case {
        std::set<uint8_t> silent;
        Bytes sent;
    };
    // LAN reads go 0x10, 0x0A, 0x15, and a silence at 0x10 or 0x0A ends the chain there.
    for (const Case& c : {Case{{}, {0x10, 0x0A, 0x15}}, Case{{0x10}, {0x10}}, Case{{0x0A}, {0x10, 0x0A}}}) {
        silence(c.silent);
        reopen();
        EXPECT_EQ(commands(), c.sent);
    }
}

TEST_F(NetworkPage, LanStateTexts) {
    connectVelm("VELM-08L");
    sim::LanAddon& lan = *module->lan();
    openAddon();
    struct Case {
        bool use;
        uint8_t state;
        uint8_t result;
        const char* shown;
    };
    // Each read sets StatusLabel from use, state and result. A case whose state and result give no
    // text keeps the previous label, so the order of the cases matters: code 3, state 7 and the
    // 0/25 pair all leave what the row before showed.
    const Case cases[] = {
        {false, 2, 5, "ETH OFF"},
        {true, 2, 0, "Supla Wait Register"},
        {true, 2, 3, "Supla Wait Register"}, // code 3 leaves the label
        {true, 2, 16, "ERROR: CONNECT_ERROR"},
        {true, 7, 0, "ERROR: CONNECT_ERROR"}, // no such state: the label stays
        {true, 0, 25, "ERROR: CONNECT_ERROR"},
        {true, 3, 0, "Supla Register"},
    };
    for (const Case& c : cases) {
        lan.useLan = c.use;
        lan.state = c.state;
        lan.resultCode = c.result;
        press("ReadSuplaButton");
        EXPECT_EQ(label("StatusLabel"), QString::fromLatin1(c.shown)) << int(c.state) << "/" << int(c.result);
        EXPECT_EQ(checked("UseLanBox"), c.use);
    }
}

TEST_F(NetworkPage, LanSaveSendsUseCredentialsAndNameStoppingAtTheFirstSilence) {
    connectVelm("VELM-08L");
    openAddon();
    struct Case {
        std::set<uint8_t> silent;
        const char* location;
        Bytes sent;
        size_t messages;
    };
    // The use flag 0x0B goes first. A bad ID stops after it with one message, an empty one goes on
    // to 0x11 and 0x16, and silences stop at their command.
    const Case cases[] = {
        {{0x0B}, "5", {0x0B}, 0},
        {{0x11}, "5", {0x0B, 0x11}, 0},
        {{}, "x5", {0x0B}, 1}, // the use flag goes before the location ID is looked at
        {{}, "", {0x0B, 0x11, 0x16}, 0},
    };
    for (const Case& c : cases) {
        silence(c.silent);
        edit("LocalizationEdit")->setText(QString::fromLatin1(c.location));
        dialogs.messages.clear();
        clearLog();
        press("SaveSuplaButton");
        EXPECT_EQ(commands(), c.sent) << c.location;
        EXPECT_EQ(dialogs.messages.size(), c.messages) << c.location;
        EXPECT_TRUE(bothEnabled("ReadSuplaButton", "SaveSuplaButton"));
    }
    // From the last case: 37 and 32 payload bytes, the sizes the record model takes.
    EXPECT_EQ(payloadOf(0x11).size(), 37u);
    EXPECT_EQ(payloadOf(0x16).size(), 32u);
}

TEST_F(NetworkPage, LanDefaultSettingsWriteTheTableGuidOnlyForAModuleInTheTable) {
    // Module 1 is a VELM-08E, a symbol that has no row in the default GUID table.
    connectVelm("VELM-08L", "VELM 1 VELM-08E\n");
    struct Case {
        int number;
        Bytes sent;
    };
    // Module 0, a VELM-08L in the table, gets a fourth write 0x14 with the table GUID, while
    // module 1 stops after 0x16.
    for (const Case& c : {Case{0, {0x0B, 0x11, 0x16, 0x14}}, Case{1, {0x0B, 0x11, 0x16}}}) {
        SCOPED_TRACE(c.number);
        // Back on the VELM page to select the module before its add-on opens.
        pageWindow = forms().VELMForm;
        connectModule(c.number);
        openAddon();
        dialogs.answerNextQuestion(true);
        clearLog();
        ctrlKey("DeviceNameEdit", Qt::Key_D);
        EXPECT_EQ(commands(), c.sent);
        for (const Bytes& frame : requests())
            EXPECT_EQ(frame[0], 0x10 + c.number);
        // The use flag is sent as the box shows it, here 0.
        EXPECT_EQ(payloadOf(0x0B), Bytes{0}) << "use flag as shown";
        EXPECT_EQ(edit("DeviceNameEdit")->text(), QStringLiteral("Sterownik LAN"));
        // Location 1999 is written for both modules.
        EXPECT_EQ(bus.model<sim::VelmModel>(uint8_t(0x10 + c.number))->lan()->supla.locationId, 1999);
        // The table GUID is written without opening the GUID page.
        EXPECT_FALSE(forms().GUIDForm->isVisible());
        pageWindow->hide();
        if (c.sent.back() != 0x14)
            continue;
        const auto guid =
            supla::parseGuid(QString::fromLatin1(network::findDefaultGuid(QStringLiteral("VELM-08L"))->guid));
        // The 0x14 payload is the parsed table GUID for VELM-08L.
        EXPECT_EQ(payloadOf(0x14), Bytes(guid->begin(), guid->end()));
        EXPECT_EQ(forms().GSMSuplaForm->Module, QStringLiteral("LAN"));
    }
}

TEST_F(NetworkPage, GsmSuplaPageReadsGprsThenTheRecordAndWritesGprs) {
    connectVelm("VELM-04G", "VELM 2 VELM-04G\n");
    // The VELM page selects module 2, a VELM-04G at 0x12, and the GSM page uses that address.
    forms().VELMForm->AddrCB->setCurrentIndex(2);
    auto* gsm = bus.model<sim::VelmModel>(0x12)->gsmSupla();
    setText(gsm->accessPoint, "internet.apn.xyz");
    setText(gsm->user, "u");
    gsm->supla.locationId = 42;
    gsm->supla.server[0] = 'a';
    // server[1] stays zero, and the page joins the text around it into "ab".
    gsm->supla.server[2] = 'b';
    openPage(forms().GSMSuplaForm);
    // Show reads 0x17 first, then the record's 0x10, 0x12 and 0x15.
    EXPECT_EQ(commands(), (Bytes{0x17, 0x10, 0x12, 0x15}));
    for (const Bytes& frame : requests())
        EXPECT_EQ(frame[0], 0x12);
    EXPECT_EQ(edit("APNEdit")->text(), QStringLiteral("internet.apn.xyz"));
    EXPECT_EQ(edit("UserEdit")->text(), QStringLiteral("u"));
    EXPECT_EQ(edit("LocalizationEdit")->text(), QStringLiteral("42"));
    EXPECT_EQ(edit("SerwerEdit")->text(), QStringLiteral("ab"));
    EXPECT_TRUE(bothEnabled("ReadSuplaButton", "SaveSuplaButton"));

    edit("PassEdit")->setText(QStringLiteral("tajne"));
    clearLog();
    press("SaveGPRSButton");
    // Saving GPRS sends one 52-byte frame, and the password lands in its third field.
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].size(), 52u);
    EXPECT_EQ(gsm->password[0], 't');

    // -1 is out of range, so the save shows Port Error and sends no frame.
    edit("PortEdit")->setText(QStringLiteral("-1"));
    clearLog();
    press("SaveSuplaButton");
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(dialogs.texts().back(), QStringLiteral("Port Error"));
    EXPECT_TRUE(bothEnabled("ReadSuplaButton", "SaveSuplaButton"));

    // Ctrl+G sets Module to GSM, so the GUID page's read goes to 0x12.
    ctrlKey("APNEdit", Qt::Key_G);
    EXPECT_EQ(forms().GSMSuplaForm->Module, QStringLiteral("GSM"));
    EXPECT_EQ(dialogs.opened.back(), static_cast<QDialog*>(forms().GUIDForm));
    EXPECT_EQ(requests().back()[0], 0x12);
}

TEST_F(NetworkPage, GsmSuplaLocationPasswordLeavesZeroBytesOutAndSavesWhatItShows) {
    connectVelm("VELM-04G");
    auto* gsm = bus.model<sim::VelmModel>(0x10)->gsmSupla();
    // A zero sits inside the stored password.
    const uint8_t stored[] = {'a', 'b', 0, 'c', 'd'};
    std::copy(std::begin(stored), std::end(stored), gsm->supla.locationPassword.begin());
    openPage(forms().GSMSuplaForm);
    // Zero bytes are left out on read, so the edit shows abcd.
    EXPECT_EQ(edit("LocalizationPassEdit")->text(), QStringLiteral("abcd"));
    press("SaveSuplaButton");
    // Save writes what the edit shows, so the zero now follows the text.
    EXPECT_EQ(Bytes(gsm->supla.locationPassword.begin(), gsm->supla.locationPassword.begin() + 5),
              (Bytes{'a', 'b', 'c', 'd', 0}));
}

TEST_F(NetworkPage, GsmSuplaReadStopsAtTheFirstSilenceWithTheButtonsEnabled) {
    connectVelm("VELM-04G");
    struct Case {
        std::set<uint8_t> silent;
        Bytes sent;
    };
    // With 0x17 silent the record read 0x10 still goes, and its own silence ends the reads; a
    // silence at 0x12 stops before 0x15.
    for (const Case& c : {Case{{0x17, 0x10}, {0x17, 0x10}}, Case{{0x12}, {0x17, 0x10, 0x12}}}) {
        silence(c.silent);
        forms().GSMSuplaForm->hide();
        openPage(forms().GSMSuplaForm);
        EXPECT_EQ(commands(), c.sent);
        EXPECT_TRUE(bothEnabled("ReadSuplaButton", "SaveSuplaButton"));
    }
}

TEST_F(NetworkPage, EditsTakeOnlyTheKeysTheirFieldsHold) {
    connectVelm("VELM-08W");
    openAddon();
    struct Case {
        const char* edit;
        QString typed;
        QString kept;
    };
    // Each edit keeps its own characters: the IP edit drops letters and blanks, the location drops
    // '-' and 'x', the port drops 'o' and keeps five digits, the server drops blanks, and the
    // device name drops Polish letters but keeps the blank.
    const Case cases[] = {
        {"StaticIPEdit", QStringLiteral("10a.0 .1"), QStringLiteral("10.0.1")},
        {"LocalizationEdit", QStringLiteral("-19x99"), QStringLiteral("1999")},
        {"PortEdit", QStringLiteral("2o01567"), QStringLiteral("20156")},
        {"SerwerEdit", QStringLiteral("a b"), QStringLiteral("ab")},
        {"DeviceNameEdit", QStringLiteral("Dóm ł"), QStringLiteral("Dm ")},
    };
    // The IP edit is enabled only with static IP on, so the box is checked before typing.
    setCheckedByCode(pageWindow->findChild<QCheckBox*>(QStringLiteral("StaticIPBox")), true);
    for (const Case& c : cases) {
        QLineEdit* typedInto = edit(c.edit);
        typedInto->clear();
        // Each character as the key that types it, Polish letters too.
        for (QChar character : c.typed) {
            // Qt::Key_unknown carries the character as text, so letters with no key code still
            // reach the edit.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QCoreApplication::sendEvent(typedInto, &press);
        }
        EXPECT_EQ(typedInto->text(), c.kept) << c.edit;
    }
}

TEST_F(NetworkPage, VethOpensTheWifiPageForItsModule) {
    // A VETH of variant VETH_08W at number 3.
    open("VETH 3 VETH_08W\n");
    TVETHForm* veth = forms().VETHForm;
    pageWindow = veth;
    forms().Form1->VETHButton->click();
    veth->AddrCB->setCurrentIndex(3);
    // Reading the firmware relabels the add-on button as WIFI for this variant.
    press("ReadFWButton");
    ASSERT_EQ(veth->GSMSettingsButton->text(), QStringLiteral("WIFI"));
    clearLog();
    veth->GSMSettingsButtonClick();
    EXPECT_EQ(dialogs.opened.back(), static_cast<QDialog*>(forms().WIFIForm));
    // The VETH page sets WifiAddr to 0x23 for its module 3, and every frame below goes there.
    EXPECT_EQ(forms().WIFIForm->WifiAddr, 0x23);
    EXPECT_EQ(commands(), (Bytes{0x0A, 0x0C, 0x0E, 0x10, 0x12, 0x15}));
    for (const Bytes& frame : requests())
        EXPECT_EQ(frame[0], 0x23);
}

TEST_F(NetworkPage, OverTheSerialLineEachCommandLeavesThePortClosed) {
    // The same modules over the serial line instead of TCP.
    open("VELM 0 VELM-08W\nVELM 1 VELM-08L\n", Line::Com);
    bus.model<sim::VelmModel>(0x10)->wifi()->supla.locationId = 7;
    connectModule(0);
    SerialLink* port = forms().Form1->SerialPort;
    openAddon();
    // The reads over COM are the same as over TCP.
    EXPECT_EQ(commands(), (Bytes{0x0A, 0x0C, 0x0E, 0x10, 0x12, 0x15}));
    EXPECT_EQ(edit("LocalizationEdit")->text(), QStringLiteral("7"));
    // The port is closed again once the page's reads end.
    EXPECT_FALSE(port->isOpen());
    edit("NetworkEdit")->setText(QStringLiteral("Zażółć"));
    // Save, Supla save and read each leave the port closed.
    for (const char* command : {"SaveButton", "SaveSuplaButton", "ReadButton"}) {
        press(command);
        EXPECT_FALSE(port->isOpen()) << command;
    }
    // The read after the save brings back the same name, so it went over COM intact both ways.
    EXPECT_EQ(edit("NetworkEdit")->text(), QStringLiteral("Zażółć"));

    pageWindow->hide();
    pageWindow = forms().VELMForm;
    connectModule(1);
    openAddon();
    // Module 1 is the LAN add-on, with its three reads.
    EXPECT_EQ(commands(), (Bytes{0x10, 0x0A, 0x15}));
    // LAN use is off, so the label shows ETH OFF.
    EXPECT_EQ(label("StatusLabel"), QStringLiteral("ETH OFF"));
    EXPECT_FALSE(port->isOpen());
}

TEST_F(NetworkPage, CaptionsFollowTheLanguageAtShow) {
    auto made = std::make_unique<BentVelm>(0, "VELM-08W");
    module = made.get();
    place(std::move(made));
    // The line is opened with POL as the language before the page is shown.
    open("", Line::Tcp, "POL");
    connectModule(0);
    openAddon();
    // Captions follow the language set when the page was shown.
    EXPECT_EQ(button("SaveSuplaButton")->text(), QStringLiteral("Zapisz"));
    EXPECT_EQ(pageWindow->findChild<QCheckBox*>(QStringLiteral("UseSupplaBox"))->text(),
              QStringLiteral("Użyj chmury \"Supla\""));
    EXPECT_EQ(label("DeviceNameLabel"), QStringLiteral("Nazwa urządzenia"));
}

} // namespace
} // namespace orvalis::test
