/*
 * Runs the main VECK page. Connect identifies the module at the chosen address, keeps its channel
 * count in ChNum, shows the Settings, WIFI and Status buttons and the channel rows, reads each
 * channel's name and then the status. Status reads the temperatures of ChNum channels into the
 * rows. TempComponentOFF hides and clears the rows on build, on show and at every Connect, so
 * nothing stays on screen from an earlier module. The settings page reads moduleNumber and ChNum
 * from here, and showIdentity writes the model symbol and add-on kind to the main window and the
 * VELM page.
 */
#include "VECKUnit.h"

#include "addons/NetworkPages.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "app/page/FirmwareAccess.h"
#include "app/page/Messages.h"
#include "app/page/PageCaptions.h"
#include "common/FirmwareText.h"
#include "modules/veck/VECKSettingsUnit.h"
#include "modules/velm/VELMUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace orvalis {

using namespace veck;

namespace {

// Page geometry: a top bar, the identification line, then one row per channel.
constexpr int RowTop = 88;
constexpr int RowPitch = 26;

// Set on every showing: the page is not among the windows the language switch updates.
const CaptionRow Captions[] = {
    {"AddrLabel", "Adres", "Address"},
    {"ReadFWButton", "Połącz", "Connect"},
    {"SettingsButton", "Ustawienia", "Settings"},
    {"ReadStatusButton", "Status", "Status"},
    {"WifiButton", "WIFI", "WIFI"},
    {"FirmwareButton", "Firmware", "Firmware"},
};

// The module's exchanges leave the link open.
constexpr auto KeepLinkOpen = HandlerScope::Close::Nothing;

// Rows a Connect shows: six, eight, ten or sixteen by thresholds of the channel count.
int rowsAfterConnect(int channels) {
    // The first threshold met wins: 12 channels show 10 rows, 7 show 6, and 5 show none.
    for (int rows : {16, 10, 8, 6})
        if (channels >= rows)
            return rows;
    return 0;
}

// Rows the status shows again: six at least, all of a count that has a status layout.
int rowsForStatus(int channels) {
    // A count with a status layout, say 8, shows 8 rows; a count without one shows 6.
    return hasStatusLayout(channels) ? std::max(channels, 6) : 6;
}

} // namespace

TVECKForm::TVECKForm(QWidget* parent) : Page("VECKForm", parent) {
    setWindowTitle(QStringLiteral("VECK"));
    buildControls();
    fitToVisible();
}

void TVECKForm::buildControls() {
    AddrLabel = place(new QLabel(QStringLiteral("Address"), this), QStringLiteral("AddrLabel"), {8, 6, 56, 16});
    AddrCB = place(new QComboBox(this), QStringLiteral("AddrCB"), {8, 24, 56, 26});
    // The chosen item's position, not its text, is used as the module number.
    fillModuleNumbers(AddrCB);
    ReadFWButton =
        place(new QPushButton(QStringLiteral("Connect"), this), QStringLiteral("ReadFWButton"), {70, 23, 100, 28});
    SettingsButton =
        place(new QPushButton(QStringLiteral("Settings"), this), QStringLiteral("SettingsButton"), {176, 23, 90, 28});
    ReadStatusButton =
        place(new QPushButton(QStringLiteral("Status"), this), QStringLiteral("ReadStatusButton"), {272, 23, 80, 28});
    WifiButton = place(new QPushButton(QStringLiteral("WIFI"), this), QStringLiteral("WifiButton"), {358, 23, 70, 28});
    FirmwareButton =
        place(new QPushButton(QStringLiteral("Firmware"), this), QStringLiteral("FirmwareButton"), {434, 23, 90, 28});
    FWLabel = place(new QLabel(this), QStringLiteral("FWLabel"), {8, 58, 340, 20});

    QFont rowFont(QStringLiteral("Arial"));
    rowFont.setPixelSize(15);
    rowFont.setBold(true);
    for (int i = 0; i < MaxRows; ++i) {
        const int k = i + 1;
        const int top = RowTop + i * RowPitch;
        Num[i] = place(new QLabel(this), numbered("Num", k), {8, top, 32, 22});
        NameLabel[i] = place(new QLabel(this), numbered("Name", k, "Label"), {44, top, 200, 22});
        TempLabel[i] = place(new QLabel(this), numbered("Temp", k, "Label"), {252, top, 100, 22});
        // Every row label uses bold 15-pixel Arial.
        for (QLabel* label : {Num[i], NameLabel[i], TempLabel[i]})
            label->setFont(rowFont);
    }

    connect(ReadFWButton, &QPushButton::clicked, this, &TVECKForm::ReadFWButtonClick);
    connect(ReadStatusButton, &QPushButton::clicked, this, &TVECKForm::ReadStatusButtonClick);
    connect(SettingsButton, &QPushButton::clicked, this, &TVECKForm::SettingsButtonClick);
    connect(FirmwareButton, &QPushButton::clicked, this, &TVECKForm::FirmwareButtonClick);
    connect(WifiButton, &QPushButton::clicked, this, &TVECKForm::WifiButtonClick);
    // The rows and the module buttons stay hidden until a Connect succeeds.
    TempComponentOFF();
}

int TVECKForm::moduleNumber() const {
    return AddrCB->currentIndex();
}

void TVECKForm::TempComponentOFF() {
    for (int i = 0; i < MaxRows; ++i) {
        // Names are cleared here, while temperatures are cleared only in FormShow.
        NameLabel[i]->clear();
        for (QLabel* label : {Num[i], NameLabel[i], TempLabel[i]})
            label->hide();
    }
    for (QPushButton* button : {SettingsButton, WifiButton, ReadStatusButton})
        button->hide();
}

void TVECKForm::showRows(int count) {
    for (int i = 0; i < std::min(count, MaxRows); ++i)
        for (QLabel* label : {Num[i], NameLabel[i], TempLabel[i]})
            label->show();
}

void TVECKForm::FormShow() {
    FWLabel->clear();
    // Each showing starts again from the first module number.
    AddrCB->setCurrentIndex(0);
    for (int i = 0; i < MaxRows; ++i) {
        TempLabel[i]->clear();
        Num[i]->setText(QStringLiteral("%1.").arg(i + 1));
    }
    // A USB module is the one on the cable: there is no bus to choose a module on.
    const bool bus = forms().Form1->Polaczenie != QLatin1String("USB");
    AddrCB->setEnabled(bus);
    AddrLabel->setEnabled(bus);
    FirmwareButton->show();
    applyPageCaptions(this, Captions);
    TempComponentOFF();
    fitToVisible();
}

void TVECKForm::ReadFWButtonClick() {
    const HandlerScope scope = handler(KeepLinkOpen);
    TempComponentOFF();
    const auto identity = askDecoded(identify(moduleNumber()), decodeIdentity);
    // On failure the buttons and rows stay hidden by the call above, and ChNum keeps its earlier
    // value.
    if (!identity) {
        FWLabel->setText(connectErrorText());
        fitToVisible();
        return;
    }
    showIdentity(*identity);
    // The settings page and the status read both use this count until the next successful Connect.
    ChNum = identity->channelCount;
    for (QPushButton* button : {SettingsButton, WifiButton, ReadStatusButton})
        button->show();
    // Names are read before the status, so the rows carry their names when the temperatures
    // arrive.
    showRows(rowsAfterConnect(ChNum));
    loadNames();
    ReadStatusButtonClick();
    fitToVisible();
}

void TVECKForm::showIdentity(const Identity& identity) {
    // An unknown model leaves the symbol and the add-on kind as they were, and shows the
    // firmware alone rather than after whatever the label held.
    QString model;
    if (const Model* known = findModel(identity.modelCode)) {
        model = QString::fromLatin1(known->name);
        forms().Form1->ModuleSymbol = model;
        forms().VELMForm->ModuleType = QString::fromLatin1(known->moduleType);
    }
    // The add-on kind as it stands, also one the VELM page left.
    const QString& type = forms().VELMForm->ModuleType;
    // The button is renamed only for these three kinds; any other kind leaves its earlier caption.
    for (const char* kind : {"GSM", "WIFI", "LAN"})
        if (type == QLatin1String(kind)) {
            WifiButton->setText(type);
            break;
        }
    // For an unknown model the string is empty, so the label begins directly with "   FW: ".
    FWLabel->setText(model + QStringLiteral("   FW: ") + firmwareText(identity.firmwareMajor, identity.firmwareMinor) +
                     QLatin1Char(' '));
}

void TVECKForm::loadNames() {
    // Sixteen rows: names of channels past them are not asked for.
    for (int c = 0; c < std::min(ChNum, MaxRows); ++c) {
        // A name that fails to decode leaves its label as TempComponentOFF cleared it.
        const auto name = askDecoded(readName(moduleNumber(), c), decodeName);
        if (name)
            NameLabel[c]->setText(*name);
    }
}

void TVECKForm::ReadStatusButtonClick() {
    const HandlerScope scope = handler(KeepLinkOpen);
    // The rows are shown before the read, so they appear even when the read fails.
    showRows(rowsForStatus(ChNum));
    const auto sensors = askDecoded(readStatus(moduleNumber(), ChNum),
                                    [&](std::span<const uint8_t> bytes) { return decodeStatus(bytes, ChNum); });
    if (sensors)
        for (size_t i = 0; i < sensors->size(); ++i)
            showSensor(int(i), (*sensors)[i]);
    fitToVisible();
}

void TVECKForm::showSensor(int row, const Sensor& sensor) {
    const size_t i = size_t(row);
    // An absent sensor hides its row. The "---" set here is what a later showRows reveals until a
    // new value arrives.
    if (!sensor.present) {
        for (QLabel* label : {Num[i], NameLabel[i], TempLabel[i]})
            label->hide();
        TempLabel[i]->setText(QStringLiteral("---"));
        return;
    }
    TempLabel[i]->setText(temperatureLabel(sensor.temperatureWord));
}

void TVECKForm::SettingsButtonClick() {
    // The settings page reads this page's module number and ChNum when it opens.
    showModal(forms().VECKSettingsForm);
}

void TVECKForm::FirmwareButtonClick() {
    // The firmware page is opened for the address of the module number chosen in the list.
    openFirmwarePage(moduleAddress(moduleNumber()));
}

// The network page is chosen by the add-on kind showIdentity or the VELM page last stored.
void TVECKForm::WifiButtonClick() { openNetworkPage(forms().VELMForm->ModuleType, moduleAddress(moduleNumber())); }

} // namespace orvalis
