// The connection dialog: what it shows per link, its list, Save with its rules and refusals,
// the IP field, Ctrl+S, and the device-address commands over the simulated USB device.

#include "UsbDialogFixture.h"

#include "Module.h"
#include "app/OknoGlowne.h"
#include "app/SNUnit.h"
#include "settings/SettingsPath.h"
#include "app/SettingsUnit.h"
#include "link/SerialPortNames.h"
#include "link/TcpLink.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

// Stands in for the D2XX adapter list. It has three adapters, the first and last with the same
// description, and it records every index whose baud rate is set.
class FakeAdapters : public D2xxAdapters {
public:
    QString backendName() const override { return QStringLiteral("libftd2xx 1.4"); }
    int deviceCount() override { return int(names.size()); }
    QString description(int index) override { return names.value(index); }
    void setBaudRate19200(int index) override { baudSet << index; }

    QStringList names{QStringLiteral("FT232R USB UART"), QStringLiteral("Other"), QStringLiteral("FT232R USB UART")};
    QList<int> baudSet;
};

class SettingsForm : public test::UsbDialogFixture {};

// One row per saved link. A null field means that control is expected hidden or unchecked.
struct ShowCase {
    const char* what;
    const char* settings;
    const char* checkedLink;
    const char* comboText; // null: the list is hidden
    const char* ip;        // null: the address fields are hidden
    bool addressControls;
    const char* checkedLanguage; // null: neither
};

const ShowCase showCases[] = {
    {"USB VELM", "[Connect]\nSource=USB\nDeviceName=VELM-08W_SN: 1\n", "USBRB", "VELM-08W_SN: 1", nullptr, true,
     "POLRB"},
    {"USB VEWP has no address", "[Connect]\nSource=USB\nDeviceName=VEWP_SN: 1\n", "USBRB", "VEWP_SN: 1", nullptr,
     false, "POLRB"},
    {"COM", "[Connect]\nSource=COM\nDeviceComName=/dev/ttyUSB0\n[Language]\nActive=ENG\n", "COMRB", "/dev/ttyUSB0",
     nullptr, false, "ENGRB"},
    {"D2XX", "[Connect]\nSource=D2XX\nDeviceD2XXName=FT232R USB UART\n", "D2XXRB", "FT232R USB UART", nullptr, false,
     "POLRB"},
    {"ETH, language neither", "[Connect]\nSource=ETH\nIP=10.0.0.7\nPort=5025\n[Language]\nActive=eng\n", "ETHRB",
     nullptr, "10.0.0.7", false, nullptr},
};

TEST_F(SettingsForm, ShowsTheSavedLinkAndLanguage) {
    for (const ShowCase& c : showCases) {
        // Each case opens from its own file and destroys the forms at the end, so no state carries
        // over.
        TSettingsForm* dialog = openSettings(c.settings);
        SCOPED_TRACE(c.what);
        for (QRadioButton* link : {dialog->USBRB, dialog->D2XXRB, dialog->COMRB, dialog->ETHRB})
            EXPECT_EQ(link->isChecked(), link->objectName() == QLatin1String(c.checkedLink)) << link->objectName().toStdString();
        EXPECT_EQ(dialog->DeviceComboBox->isVisible(), c.comboText != nullptr);
        if (c.comboText) {
            EXPECT_EQ(dialog->DeviceComboBox->currentText(), c.comboText);
            // The saved name shows as edit text while no list item is selected.
            EXPECT_EQ(dialog->DeviceComboBox->currentIndex(), -1);
        }
        EXPECT_EQ(dialog->IPEdit->isVisible(), c.ip != nullptr);
        EXPECT_EQ(dialog->PortEdit->isVisible(), c.ip != nullptr);
        if (c.ip) {
            EXPECT_EQ(dialog->IPEdit->text(), c.ip);
            EXPECT_EQ(dialog->PortEdit->text(), "5025");
        }
        EXPECT_EQ(dialog->ReadAddressButton->isVisible(), c.addressControls);
        EXPECT_EQ(dialog->SaveAddressButton->isVisible(), c.addressControls);
        EXPECT_EQ(dialog->AddressCB->isVisible(), c.addressControls);
        // "eng" in lowercase matches neither radio button, so both stay unchecked.
        EXPECT_EQ(dialog->POLRB->isChecked(), c.checkedLanguage && QLatin1String(c.checkedLanguage) == "POLRB");
        EXPECT_EQ(dialog->ENGRB->isChecked(), c.checkedLanguage && QLatin1String(c.checkedLanguage) == "ENGRB");
        destroyForms();
    }
}

TEST_F(SettingsForm, LinkRadioSwitchesTheFields) {
    // The file holds an IP and a port even though the link is USB. Switching to ETH fills the
    // fields from them.
    TSettingsForm* dialog = openSettings("[Connect]\nSource=USB\nDeviceName=VELM_SN: 1\nIP=192.168.1.9\nPort=502\n");
    clickRadio(dialog->ETHRB);
    EXPECT_FALSE(dialog->DeviceComboBox->isVisible());
    EXPECT_FALSE(dialog->ReadAddressButton->isVisible());
    EXPECT_TRUE(dialog->IPEdit->isVisible());
    EXPECT_EQ(dialog->IPEdit->text(), "192.168.1.9");
    EXPECT_EQ(dialog->PortEdit->text(), "502");

    // Switching to COM shows the list with empty text and clears the IP edit.
    clickRadio(dialog->COMRB);
    EXPECT_TRUE(dialog->DeviceComboBox->isVisible());
    EXPECT_EQ(dialog->DeviceComboBox->currentText(), "");
    EXPECT_FALSE(dialog->IPEdit->isVisible());
    EXPECT_EQ(dialog->IPEdit->text(), "");
}

TEST_F(SettingsForm, UsbListShowsTheMakersDevicesAndPickingOneTakesItsPath) {
    // plug returns the device path. The mouse is plugged with another maker, so the list must
    // leave it out.
    const QString vewp = hid.plug(QStringLiteral("VEWP"), QStringLiteral("77"));
    hid.plug(QStringLiteral("Mouse"), QStringLiteral("1"), QStringLiteral("Other"));
    TSettingsForm* dialog = openSettings(usbSettings(VelmName, velmPath));
    // Dropping the list down fills it with the maker's devices, each shown as its name, "_SN: "
    // and its serial.
    dialog->DeviceComboBox->showPopup();
    dialog->DeviceComboBox->hidePopup();
    ASSERT_EQ(dialog->DeviceComboBox->count(), 2);
    EXPECT_EQ(dialog->DeviceComboBox->itemText(0), VelmName);
    EXPECT_EQ(dialog->DeviceComboBox->itemText(1), "VEWP_SN: 77");
    EXPECT_EQ(dialog->DeviceComboBox->currentIndex(), -1) << "dropping the list down selects nothing";

    // Picking an item stores that device's path in the main window. The address controls show for
    // a VELM and hide for a VEWP.
    pick(dialog->DeviceComboBox, 1);
    EXPECT_EQ(forms().Form1->HIDSelectedDevice, vewp);
    EXPECT_FALSE(dialog->AddressCB->isVisible());
    pick(dialog->DeviceComboBox, 0);
    EXPECT_EQ(forms().Form1->HIDSelectedDevice, velmPath);
    EXPECT_TRUE(dialog->AddressCB->isVisible());
}

TEST_F(SettingsForm, SaveUsbWritesTheDeviceAndEnablesItsFamily) {
    const QString veth = hid.plug(QStringLiteral("VETH-2"), QStringLiteral("5"));
    TSettingsForm* dialog = openSettings("[Connect]\nSource=COM\nDeviceComName=/dev/ttyS0\n");
    clickRadio(dialog->USBRB);
    dialog->DeviceComboBox->showPopup();
    pick(dialog->DeviceComboBox, 1);
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);

    // Save sets Source, keeps DeviceComName, and appends DeviceName and PathName after the
    // existing keys. It also adds a Language section with POL when the file has none.
    EXPECT_EQ(readSettings(), QByteArray("[Connect]\nSource=USB\nDeviceComName=/dev/ttyS0\nDeviceName=VETH-2_SN: 5\n"
                                         "PathName=" + veth.toUtf8() + "\n[Language]\nActive=POL\n"));
    EXPECT_EQ(forms().Form1->Polaczenie, "USB");
    // The seven flags are the main window's family buttons. Saving a VETH device leaves only the
    // second one enabled.
    EXPECT_EQ(enabledButtons(), "0100000");
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(SettingsForm, SaveComAndD2xxTreatVewpDifferently) {
    FakeAdapters adapters;
    writeSettings("[Connect]\nSource=ETH\nIP=1.2.3.4\n");
    TForm1* form = start().Form1;
    // The fake adapters are attached before the dialog opens so the backend label comes from them.
    // They are detached at the end because the fake lives on this test's stack.
    form->d2xxAdapters = &adapters;
    form->OptionsButton->click();
    TSettingsForm* dialog = forms().SettingsForm;
    EXPECT_EQ(dialog->D2XXBackendLabel->text(), "libftd2xx 1.4");
    // With a remote set on the TCP link, five buttons are enabled before any save.
    form->TCPIP->setRemote(QStringLiteral("1.2.3.4"), QStringLiteral("1"));
    EXPECT_EQ(enabledButtons(), "1111100");

    clickRadio(dialog->COMRB);
    // The COM list is filled by hand here, so picking item 0 takes that port name.
    dialog->DeviceComboBox->addItem(QStringLiteral("/dev/serial/by-id/usb-FTDI-if00"));
    pick(dialog->DeviceComboBox, 0);
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_EQ(form->PortCOM, "/dev/serial/by-id/usb-FTDI-if00");
    EXPECT_EQ(enabledButtons(), "1111000") << "saving COM disables VEWP";

    clickRadio(dialog->D2XXRB);
    dialog->DeviceComboBox->showPopup();
    // There are three items, one per fake adapter, including the repeated description.
    ASSERT_EQ(dialog->DeviceComboBox->count(), 3);
    pick(dialog->DeviceComboBox, 0);
    EXPECT_EQ(form->D2XXDescription, "FT232R USB UART");
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_EQ(enabledButtons(), "1111000") << "saving D2XX keeps VEWP as it was";
    // Every adapter whose description matches gets 19200 baud, here indices 0 and 2. The number
    // kept is the last match, 2.
    EXPECT_EQ(form->D2XXNumber, 2) << "the last adapter with the description wins";
    EXPECT_EQ(adapters.baudSet, QList<int>({0, 2}));
    EXPECT_TRUE(readSettings().contains("Source=D2XX\n"));
    EXPECT_TRUE(readSettings().contains("DeviceD2XXName=FT232R USB UART\n"));
    form->d2xxAdapters = nullptr;
}

TEST_F(SettingsForm, SaveEthTakesTheTypedAddress) {
    TSettingsForm* dialog = openSettings("[Connect]\nSource=USB\nDeviceName=VEXC\n");
    // A VEXC device name on its own enables only the seventh button.
    EXPECT_EQ(enabledButtons(), "0000001");
    clickRadio(dialog->ETHRB);
    // Only digits, dots and backspace reach the IP field.
    QTest::keyClicks(dialog->IPEdit, QStringLiteral("19a2.16 8.x1"));
    QTest::keyClick(dialog->IPEdit, Qt::Key_Backspace);
    QTest::keyClicks(dialog->IPEdit, QStringLiteral("7"));
    // Delete types nothing, so it is not filtered out.
    QTest::keyClick(dialog->IPEdit, Qt::Key_Home);
    QTest::keyClick(dialog->IPEdit, Qt::Key_Delete);
    QTest::keyClicks(dialog->PortEdit, QStringLiteral("5025"));
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);

    TForm1* form = forms().Form1;
    EXPECT_EQ(dialog->IPEdit->text(), "92.168.7");
    EXPECT_EQ(form->TCPIP->remoteHost(), "92.168.7");
    EXPECT_EQ(form->TCPIP->remotePort(), "5025");
    EXPECT_EQ(form->Polaczenie, "ETH");
    EXPECT_EQ(enabledButtons(), "1111000");
    // Source becomes ETH, and IP and Port are appended after the existing DeviceName.
    EXPECT_EQ(readSettings(), QByteArray("[Connect]\nSource=ETH\nDeviceName=VEXC\nIP=92.168.7\nPort=5025\n"
                                         "[Language]\nActive=POL\n"));
}

struct RefusalCase {
    const char* what;
    const char* settings;
    // Null means Save is pressed with the link that was loaded from the file.
    const char* radio; // clicked before Save; null: as shown
    const char* message;
};

// A device or port shown from the file does not count as picked, so Save refuses it in every case,
// including after switching links.
const RefusalCase refusals[] = {
    {"USB as shown", "[Connect]\nSource=USB\nDeviceName=VELM_SN: 1\nPathName=/dev/hidraw1\n", nullptr,
     "Nie wybrano urządzenia"},
    {"COM as shown", "[Connect]\nSource=COM\nDeviceComName=/dev/ttyS0\n", nullptr, "Nie wybrano portu"},
    {"D2XX as shown", "[Connect]\nSource=D2XX\nDeviceD2XXName=FT\n", nullptr, "Nie wybrano urządzenia"},
    {"switched to COM", "[Connect]\nSource=USB\nDeviceName=VELM_SN: 1\nPathName=/dev/hidraw1\n", "COMRB",
     "Nie wybrano portu"},
};

TEST_F(SettingsForm, SaveWithoutAPickedDeviceChangesNothing) {
    for (const RefusalCase& c : refusals) {
        SCOPED_TRACE(c.what);
        TSettingsForm* dialog = openSettings(c.settings);
        const QByteArray file = readSettings();
        const QString buttons = enabledButtons();
        const QString link = forms().Form1->Polaczenie;
        if (c.radio)
            clickRadio(dialog->findChild<QRadioButton*>(c.radio));
        QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
        // A refusal leaves the file, the enabled buttons and the main window's link exactly as
        // they were.
        EXPECT_EQ(readSettings(), file);
        EXPECT_EQ(enabledButtons(), buttons);
        EXPECT_EQ(forms().Form1->Polaczenie, link);
        dialogs.messages.clear();
        destroyForms();
    }
}

TEST_F(SettingsForm, CtrlSOpensTheSerialNumberDialogOnlyForUsb) {
    struct {
        const char* settings;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } const cases[] = {
        {"[Connect]\nSource=USB\n", Qt::ControlModifier, true},
        {"[Connect]\nSource=USB\n", Qt::ControlModifier | Qt::ShiftModifier, false},
        {"[Connect]\nSource=USB\n", Qt::ControlModifier | Qt::AltModifier, false},
        {"[Connect]\nSource=COM\n", Qt::ControlModifier, false},
    };
    for (const auto& c : cases) {
        TSettingsForm* dialog = openSettings(c.settings);
        dialogs.opened.clear();
        // Key preview: the dialog sees the key whichever control has the focus.
        QTest::keyClick(dialog->DeviceComboBox, Qt::Key_S, c.modifiers);
        // The dialog counts as opened only if the last dialog opened was the serial-number one.
        const bool opened = !dialogs.opened.empty() && dialogs.opened.back() == forms().SNForm;
        EXPECT_EQ(opened, c.opens) << c.settings << int(c.modifiers);
        destroyForms();
    }
}

class DeviceAddress : public test::UsbDialogFixture {
protected:
    TSettingsForm* openVelm() { return openSettings(usbSettings(VelmName, velmPath)); }
};

TEST_F(DeviceAddress, ReadShowsTheLowFourBits) {
    TSettingsForm* dialog = openVelm();
    // 0x25 reads back as 5 because only the low four bits are shown.
    bus.module(0x10)->setDeviceAddress(0x25);
    QTest::mouseClick(dialog->ReadAddressButton, Qt::LeftButton);
    EXPECT_EQ(dialog->AddressCB->currentText(), "5");
    // A four-byte frame with command 0x40.
    EXPECT_EQ(lastRequest().toHex(' '), "10 40 04 56");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DeviceAddress, SaveSendsTheChosenAddress) {
    TSettingsForm* dialog = openVelm();
    dialog->AddressCB->setCurrentText(QStringLiteral("7"));
    QTest::mouseClick(dialog->SaveAddressButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Zapisano adres 7"}));
    EXPECT_EQ(bus.module(0x10)->deviceAddress(), 7);
    // A five-byte frame with command 0x41, carrying address 07.
    EXPECT_EQ(lastRequest().toHex(' '), "10 41 05 07 57");
}

TEST_F(DeviceAddress, BadEntriesSendNothing) {
    TSettingsForm* dialog = openVelm();
    // An empty entry, non-numbers, 16, -1 and 3.5 are each refused before anything is sent. The
    // empty entry gets the Polish prompt to set an address, and the others are quoted in their
    // message.
    for (const char* entry : {"", "x7", "16", "-1", "3.5"}) {
        dialogs.messages.clear();
        dialog->AddressCB->setCurrentText(QString::fromLatin1(entry));
        QTest::mouseClick(dialog->SaveAddressButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.messages.size(), 1u) << entry;
        if (!*entry)
            EXPECT_EQ(dialogs.messages[0].text, "Ustaw adres");
        else
            EXPECT_TRUE(dialogs.messages[0].text.contains(QLatin1String(entry))) << entry;
    }
    EXPECT_TRUE(hid.reports().empty());
}

TEST_F(DeviceAddress, ByteZeroComesFromTheDeviceName) {
    struct {
        const char* name;
        uint8_t byte0;
    } const cases[] = {{"VETH-2_SN: 1", 0x20}, {"VECK-06 VELM", 0x10}, {"VECK-06_SN: 1", 0x30}, {"VEAS-1_SN: 1", 0x00}};
    TSettingsForm* dialog = openVelm();
    for (const auto& c : cases) {
        // Byte zero is set to 0x99 before each read so a leftover value would show. Unlike the
        // serial-number read, an unknown family sends 0x00 here.
        forms().Form1->TBuff[0] = 0x99;
        dialog->DeviceComboBox->setEditText(QString::fromLatin1(c.name));
        QTest::mouseClick(dialog->ReadAddressButton, Qt::LeftButton);
        // Index 1 of the raw report holds the frame's first byte, since lastRequest shows the
        // frame starting at the family byte.
        EXPECT_EQ(uint8_t(hid.reports().back()[1]), c.byte0) << c.name;
    }
}

TEST_F(DeviceAddress, NoAnswerOrNoDeviceIsNoCommunication) {
    TSettingsForm* dialog = openVelm();
    bus.faults().set(0x10, {sim::FaultKind::WrongChecksum});
    QTest::mouseClick(dialog->ReadAddressButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Brak komunikacji"}));

    dialogs.messages.clear();
    hid.unplug(velmPath);
    // With the entry still empty, Save asks for an address before any device check. With 3
    // entered, it reports the unplugged device and then the lack of communication.
    QTest::mouseClick(dialog->SaveAddressButton, Qt::LeftButton);
    dialog->AddressCB->setCurrentText(QStringLiteral("3"));
    QTest::mouseClick(dialog->SaveAddressButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Ustaw adres", "Device not connected !!!", "Brak komunikacji"}));
}

// A by-id link that points at a listed node replaces that node. Nodes without such a link are
// kept, and list order is preserved.
TEST(SerialPortNames, StableNamesReplaceTheNodesTheyPointTo) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("by-id"));
    const QString node = dir.filePath("ttyUSB0");
    // The node file is created so the symlink has a real target to resolve to.
    QFile(node).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(node, dir.filePath("by-id/usb-FTDI_FT232R_A1-if00-port0")));
    EXPECT_EQ(preferStableNames({node, dir.filePath("ttyS0")}, dir.filePath("by-id")),
              QStringList({dir.filePath("by-id/usb-FTDI_FT232R_A1-if00-port0"), dir.filePath("ttyS0")}));
    // Without a by-id folder, the list comes back unchanged.
    EXPECT_EQ(preferStableNames({node}, dir.filePath("missing")), QStringList({node}));
}

} // namespace

// Where Settings.ini lives: beside a tool unpacked in a folder of the user's, never beside an
// installed one (also when root could write there).
TEST(SettingsPath, InstalledToolKeepsItInTheUsersConfigFolder) {
    // A temporary folder stands for a writable folder the tool was unpacked into.
    QTemporaryDir unpacked;
    const QString config = QStringLiteral("/home/user/.config");
    const QString inConfig = QStringLiteral("/home/user/.config/orvalis/Settings.ini");
    EXPECT_EQ(settingsPathFor(unpacked.path(), config), unpacked.filePath(QStringLiteral("Settings.ini")));
    EXPECT_EQ(settingsPathFor(QStringLiteral("/usr/bin"), config), inConfig);
    // A trailing slash on an installed folder still maps to the config folder.
    EXPECT_EQ(settingsPathFor(QStringLiteral("/usr/local/bin/"), config), inConfig);
    EXPECT_EQ(settingsPathFor(QStringLiteral("/opt/orvalis/bin"), config), inConfig);
    // A folder that does not exist counts as unwritable, so the config folder is used.
    EXPECT_EQ(settingsPathFor(unpacked.filePath(QStringLiteral("missing")), config), inConfig)
        << "a folder that cannot be written";
}
