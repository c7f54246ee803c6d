/*
 * Builds and drives the WIFI page: a network group on the left and, to its right, the Supla group
 * from SuplaPage, both addressed through WifiAddr. FormShow resets the page, shows gateway and
 * netmask only for a WIZ module, then reads the network status, name and password and the Supla
 * record. Save checks the name and password lengths and, on USB, the name frame size, then writes
 * settings, name and password in that order, stopping at the first request without an answer.
 * Ctrl+D only fills the edits; Ctrl+G opens the GUID page.
 */
#include "WIFIUnit.h"

#include "GSMSuplaUnit.h"
#include "GUIDUnit.h"
#include "NetworkFrames.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/CharacterFilter.h"
#include "app/page/Controls.h"
#include "app/page/CtrlKeys.h"
#include "app/page/WindowDrag.h"
#include "link/USB.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace network;

namespace {

// Each row pairs a control's object name with its Polish and its English caption; FormShow hands
// the whole table to applySuplaCaptions.
const CaptionRow captions[] = {
    {"", "WIFI", "WIFI"},
    {"WifiStationBox", "Sieć WIFI", "WIFI network"},
    {"UseWifiBox", "Użyj WIFI", "Use WIFI"},
    {"NetworkLabel", "SSID", "SSID"},
    {"PasswordLabel", "Hasło", "Password"},
    {"StaticIPBox", "Statyczny IP", "Static IP"},
    {"IPLabel", "IP", "IP"},
    {"GatewayLabel", "Gateway", "Gateway"},
    {"NetmaskLabel", "Netmask", "Netmask"},
    {"ReadButton", "Odczytaj", "Read"},
    {"SaveButton", "Zapisz", "Save"},
    {"UseSupplaBox", "Użyj chmury \"Supla\"", "Use \"Supla\" cloud"},
};

// Network group geometry: labels start at x 10 and are 90 wide, edits start at x 100 and are 210
// wide, so every edit ends at x 310, inside the 320-wide group.
constexpr int NetworkLabelWidth = 90;
constexpr int NetworkEditLeft = 100;
constexpr int NetworkEditWidth = 210;

// The Supla server Ctrl+D fills in; the page writes nothing until Save.
constexpr const char* DefaultServer = "svr1.supla.example.org";

} // namespace

// The Supla group starts at x 336, which is 8 + 320 + 8, just right of the network group, and both
// groups are rowTop(11) high. Key filters are attached before the signal connections.
TWIFIForm::TWIFIForm(QWidget* parent) : SuplaPage("WIFIForm", Server::Shown, parent) {
    setWindowTitle(QStringLiteral("WIFI"));
    buildNetworkGroup();
    buildSuplaGroup({336, 8, 384, rowTop(11)}, 0);
    acceptOnlyKeys(LocalizationEdit, isDigit);
    acceptOnlyKeys(PortEdit, isDigit);
    acceptOnlyKeys(SerwerEdit, isNotBlank);
    acceptOnlyKeys(DeviceNameEdit, isSevenBit);
    dragWindowBy(WifiStationBox);
    dragWindowBy(SuplaGB);

    connect(ReadButton, &QPushButton::clicked, this, &TWIFIForm::ReadButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TWIFIForm::SaveButtonClick);
    connect(ReadSuplaButton, &QPushButton::clicked, this, &TWIFIForm::ReadSuplaButtonClick);
    connect(SaveSuplaButton, &QPushButton::clicked, this, &TWIFIForm::SaveSuplaButtonClick);
    connect(StaticIPBox, &QCheckBox::clicked, this, &TWIFIForm::StaticIPBoxClick);
    onCtrlKey(this, Qt::Key_D, [this] { DefaultSettings(); });
    onCtrlKey(this, Qt::Key_G, [this] { OpenGUIDPage(); });
    fitToVisible();
}

// Fills rows 0 … 10 of the group. Each label sits 3 pixels below its row's top: that is (24 − 18)
// / 2, so 18-high text lines up with the 24-high edit beside it.
void TWIFIForm::buildNetworkGroup() {
    WifiStationBox = place(new QGroupBox(this), QStringLiteral("WifiStationBox"), {8, 8, 320, rowTop(11)});
    auto label = [this](const char* name, int row) {
        return place(new QLabel(WifiStationBox), QString::fromLatin1(name),
                     {10, rowTop(row) + 3, NetworkLabelWidth, 18});
    };
    auto edit = [this](const char* name, int row) {
        return place(new QLineEdit(WifiStationBox), QString::fromLatin1(name),
                     {NetworkEditLeft, rowTop(row), NetworkEditWidth, 24});
    };
    UseWifiBox = place(new QCheckBox(WifiStationBox), QStringLiteral("UseWifiBox"), {10, rowTop(0), 300, 24});
    NetworkLabel = label("NetworkLabel", 1);
    NetworkEdit = edit("NetworkEdit", 1);
    PasswordLabel = label("PasswordLabel", 2);
    PasswordEdit = edit("PasswordEdit", 2);
    StaticIPBox = place(new QCheckBox(WifiStationBox), QStringLiteral("StaticIPBox"), {10, rowTop(3), 300, 24});
    IPLabel = label("IPLabel", 4);
    StaticIPEdit = edit("StaticIPEdit", 4);
    GatewayLabel = label("GatewayLabel", 5);
    GatewayEdit = edit("GatewayEdit", 5);
    NetmaskLabel = label("NetmaskLabel", 6);
    NetMaskEdit = edit("NetMaskEdit", 6);
    WifiStatusLabel = label("WifiStatusLabel", 7);
    WifiStatusLab = place(new QLabel(WifiStationBox), QStringLiteral("WifiStatusLab"),
                          {NetworkEditLeft, rowTop(7) + 3, NetworkEditWidth, 18});
    SuplaStatusLabel = label("SuplaStatusLabel", 8);
    SuplaStatusLab = place(new QLabel(WifiStationBox), QStringLiteral("SuplaStatusLab"),
                           {NetworkEditLeft, rowTop(8) + 3, NetworkEditWidth, 18});
    RSSILabel = place(new QLabel(WifiStationBox), QStringLiteral("RSSILabel"), {10, rowTop(9) + 3, 300, 18});
    ReadButton = place(new QPushButton(QStringLiteral("Read"), WifiStationBox), QStringLiteral("ReadButton"),
                       {NetworkEditLeft, rowTop(10) + 4, 100, 28});
    // x = 100 + 210 − 100 = 210, so the 100-wide Save button ends at 310, flush with the right
    // edge of the edits above it.
    SaveButton = place(new QPushButton(QStringLiteral("Save"), WifiStationBox), QStringLiteral("SaveButton"),
                       {NetworkEditLeft + NetworkEditWidth - 100, rowTop(10) + 4, 100, 28});
    // Only digits and dots can be typed into the static IP edit.
    acceptOnlyKeys(StaticIPEdit, QStringLiteral("0123456789."));
}

// Reads Form1's ModuleSymbol on every call, so the answer follows whichever module is chosen at
// that moment; any symbol containing "WIZ" counts.
bool TWIFIForm::wizModule() {
    return forms().Form1->ModuleSymbol.contains(QLatin1String("WIZ"));
}

void TWIFIForm::FormShow() {
    const HandlerScope scope = handler();
    GUIDLabel->setText(QStringLiteral("GUID"));
    clearSuplaRecord();
    for (QLabel* label : {WifiStatusLab, SuplaStatusLab, RSSILabel})
        label->clear();
    WifiStatusLabel->setText(QStringLiteral("WIFI:"));
    SuplaStatusLabel->setText(QStringLiteral("Supla:"));
    // The static-IP edits start disabled; they are enabled again further down only when the read
    // reports a static IP.
    for (QLineEdit* edit : {StaticIPEdit, NetMaskEdit, GatewayEdit}) {
        edit->clear();
        edit->setEnabled(false);
    }
    // On a module that is not a WIZ module the gateway and netmask rows are hidden, but
    // ReadButtonClick can still fill their edits when the answer carries those values.
    const bool wiz = wizModule();
    for (QWidget* control : std::initializer_list<QWidget*>{GatewayLabel, GatewayEdit, NetmaskLabel, NetMaskEdit})
        control->setVisible(wiz);
    applySuplaCaptions(captions);
    NetworkEdit->clear();
    PasswordEdit->clear();
    ReadButtonClick();
    // ReadButtonClick sets StaticIPBox by code, and StaticIPBoxClick is connected only to clicked,
    // so the edits are enabled here explicitly.
    if (StaticIPBox->isChecked())
        StaticIPBoxClick();
    ReadSuplaButtonClick();
}

void TWIFIForm::StaticIPBoxClick() {
    for (QLineEdit* edit : {StaticIPEdit, GatewayEdit, NetMaskEdit})
        edit->setEnabled(StaticIPBox->isChecked());
}

// Clears the fields first, so a failed read leaves them empty instead of showing earlier values.
// WifiStatusLab and SuplaStatusLab are not cleared here; they change only when a state text is
// non-empty.
void TWIFIForm::ReadButtonClick() {
    const HandlerScope scope = handler();
    setCheckedByCode(UseWifiBox, false);
    setCheckedByCode(StaticIPBox, false);
    for (QLineEdit* edit : {NetworkEdit, PasswordEdit, StaticIPEdit})
        edit->clear();
    RSSILabel->clear();

    // If the status answer fails, the name and password are not asked for either.
    const auto status = askDecoded(readWifiStatus(WifiAddr), decodeWifiStatus);
    if (!status)
        return;
    setCheckedByCode(UseWifiBox, status->useWifi);
    if (const QString state = wifiStateText(status->wifiState); !state.isEmpty())
        WifiStatusLab->setText(state);
    setCheckedByCode(StaticIPBox, status->staticIp);
    setTextUncut(StaticIPEdit, status->staticIpText);
    if (const QString state = suplaStateText(status->suplaState); !state.isEmpty())
        SuplaStatusLab->setText(state);
    // A non-empty result text replaces the Supla state text set just above, so when both are
    // present the result is the one shown.
    if (const QString result = supla::resultText(status->resultCode); !result.isEmpty())
        SuplaStatusLab->setText(result);
    // RSSI, gateway and netmask are optional in the answer; a missing one leaves its label empty
    // and its edit as it was.
    if (status->rssi)
        RSSILabel->setText(QStringLiteral("RSSI: ") + *status->rssi + QStringLiteral(" dBm"));
    if (status->gateway)
        setTextUncut(GatewayEdit, *status->gateway);
    if (status->netmask)
        setTextUncut(NetMaskEdit, *status->netmask);

    // A failed name read returns before the password is asked for, leaving both edits empty.
    const auto nameText = askDecoded(readNetworkName(WifiAddr), decodeNetworkTextAnswer);
    if (!nameText)
        return;
    setTextUncut(NetworkEdit, *nameText);
    if (const auto passwordText = askDecoded(readNetworkPassword(WifiAddr), decodeNetworkTextAnswer))
        setTextUncut(PasswordEdit, *passwordText);
}

// Checks in this order: SSID length, password length, then the name frame size on USB. The first
// failure shows its message and returns false. Lengths count QString characters against
// NetworkTextPositions; the frame check counts bytes.
bool TWIFIForm::networkEntryAccepted() {
    // The module keeps 32 characters of each: a longer text would be cut without a word.
    if (NetworkEdit->text().size() > NetworkTextPositions) {
        showMessage(text("SSID: najwyżej 32 znaki.", "SSID: at most 32 characters."), Dialogs::Icon::Error);
        return false;
    }
    if (PasswordEdit->text().size() > NetworkTextPositions) {
        showMessage(text("Hasło sieci WIFI: najwyżej 32 znaki.", "WIFI password: at most 32 characters."),
                    Dialogs::Icon::Error);
        return false;
    }
    // One USB report carries 64 bytes; the module would get a cut name frame and not answer.
    const size_t frameBytes = writeNetworkName(WifiAddr, NetworkEdit->text()).frame.size();
    // Only the USB link is limited; any other value of Polaczenie skips this check.
    if (forms().Form1->Polaczenie == QLatin1String("USB") && frameBytes > size_t(USB_HID::ReportSize)) {
        showMessage(text("Nazwa sieci z polskimi literami zajmuje %1 bajtów ramki, a łącze USB przenosi najwyżej "
                         "64. Skróć nazwę lub użyj mniej polskich liter.",
                         "The network name with its Polish letters needs a frame of %1 bytes; the USB link "
                         "carries at most 64. Shorten the name or use fewer Polish letters.")
                        .arg(frameBytes),
                    Dialogs::Icon::Error);
        return false;
    }
    return true;
}

// Re-enables the two buttons that SaveButtonClick disabled before its writes.
void TWIFIForm::networkSaveFailed() {
    WifiStatusLab->setText(QStringLiteral("Save error"));
    ReadButton->setEnabled(true);
    SaveButton->setEnabled(true);
}

// A rejected entry returns before the buttons are disabled. After that, every exit re-enables
// them, through Save OK or networkSaveFailed.
void TWIFIForm::SaveButtonClick() {
    const HandlerScope scope = handler();
    if (!networkEntryAccepted())
        return;
    ReadButton->setEnabled(false);
    SaveButton->setEnabled(false);
    // Gateway and netmask are taken from their edits whether or not the rows are shown; the last
    // field is wizModule(), evaluated at save time.
    WifiSettings settings{UseWifiBox->isChecked(), StaticIPBox->isChecked(), StaticIPEdit->text(),
                          GatewayEdit->text(),     NetMaskEdit->text(),      wizModule()};
    // Settings, then name, then password: a request without an answer ends the save, so the later
    // ones are not sent and the earlier writes are not undone.
    if (!ask(writeWifiSettings(WifiAddr, settings)).answered())
        return networkSaveFailed();
    if (!ask(writeNetworkName(WifiAddr, NetworkEdit->text())).answered())
        return networkSaveFailed();
    if (!ask(writeNetworkPassword(WifiAddr, PasswordEdit->text())).answered())
        return networkSaveFailed();
    WifiStatusLab->setText(QStringLiteral("Save OK"));
    ReadButton->setEnabled(true);
    SaveButton->setEnabled(true);
}

void TWIFIForm::ReadSuplaButtonClick() {
    const HandlerScope scope = handler();
    readSuplaRecord(supla::LongReadTimeout);
}

void TWIFIForm::SaveSuplaButtonClick() {
    const HandlerScope scope = handler();
    saveSuplaRecord();
}

// Nothing is sent to the module. After a Yes, the network, static-IP and Supla edits get fixed
// values and the device name becomes the module symbol. StaticIPBox is unchecked by code, which
// does not run StaticIPBoxClick, so the static-IP edits keep their enabled state until the box is
// clicked.
void TWIFIForm::DefaultSettings() {
    // Fills the page only: the user saves what he keeps.
    if (!defaultSettingsConfirmed())
        return;
    NetworkEdit->setText(QStringLiteral("Gdmxbp_AAFP"));
    PasswordEdit->setText(QStringLiteral("5m8pT261"));
    StaticIPEdit->setText(QStringLiteral("192.168.1.4"));
    setCheckedByCode(StaticIPBox, false);
    SerwerEdit->setText(QString::fromLatin1(DefaultServer));
    PortEdit->setText(QStringLiteral("2015"));
    setTextUncut(DeviceNameEdit, forms().Form1->ModuleSymbol);
    LocalizationEdit->setText(QStringLiteral("1999"));
    LocalizationPassEdit->setText(QStringLiteral("83b7"));
}

// Module is set before showModal, which blocks until the GUID page closes.
void TWIFIForm::OpenGUIDPage() {
    forms().GSMSuplaForm->Module = QStringLiteral("WIFI");
    showModal(forms().GUIDForm);
}

} // namespace orvalis
