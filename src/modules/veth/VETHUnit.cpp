#include "VETHUnit.h"

#include "addons/WIFIUnit.h"
#include "VETHWifiUnit.h"
#include "VETH_GSMUnit.h"
#include "VETH_SettingsUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "app/page/FirmwareAccess.h"
#include "common/FirmwareText.h"
#include "common/TemperatureWord.h"
#include "firmware/VETHFirmwareUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace orvalis {

using namespace veth;

namespace {

// Page geometry: a top bar, the identification line, column headers, then one row per channel.
constexpr int HeaderTop = 84;
constexpr int RowTop = 106;
constexpr int RowPitch = 38;
constexpr int NameLeft = 8;
constexpr int TempLeft = 196;
constexpr int SetTempLeft = 366;
constexpr int OutLeft = 536;
// The size the window takes when another module number is picked: the top bar alone.
constexpr QSize AddressOnlySize(190, 95);

// Every command of this page ends with the serial port closed and TCP disconnected.
constexpr auto CloseLink = HandlerScope::Close::SerialPortAndTcp;

int rowTop(int index) {
    return RowTop + index * RowPitch;
}

QFont boldArial(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QString onOff(bool on) {
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

} // namespace

TVETHForm::TVETHForm(QWidget* parent) : Page("VETHForm", parent) {
    setWindowTitle(QStringLiteral("VETH modules"));
    buildControls();
    fitToVisible();
}

void TVETHForm::buildControls() {
    AddrLabel = place(new QLabel(QStringLiteral("Address"), this), QStringLiteral("AddrLabel"), {8, 6, 56, 16});
    AddrCB = place(new QComboBox(this), QStringLiteral("AddrCB"), {8, 24, 56, 26});
    fillModuleNumbers(AddrCB);
    ReadFWButton =
        place(new QPushButton(QStringLiteral("Connect"), this), QStringLiteral("ReadFWButton"), {70, 23, 110, 28});
    SettingsButton =
        place(new QPushButton(QStringLiteral("Settings"), this), QStringLiteral("SettingsButton"), {188, 23, 100, 28});
    GSMSettingsButton =
        place(new QPushButton(QStringLiteral("GSM"), this), QStringLiteral("GSMSettingsButton"), {294, 23, 80, 28});
    // Created disabled: the add-on page is not reached from here.
    GSMSettingsButton->setEnabled(false);
    ReadStatusButton =
        place(new QPushButton(QStringLiteral("Status"), this), QStringLiteral("ReadStatusButton"), {380, 23, 90, 28});
    FirmwareButton =
        place(new QPushButton(QStringLiteral("Firmware"), this), QStringLiteral("FirmwareButton"), {476, 23, 90, 28});
    FWLabel = place(new QLabel(this), QStringLiteral("FWLabel"), {8, 58, 400, 20});

    NameLabel = place(new QLabel(QStringLiteral("Channel name"), this), QStringLiteral("NameLabel"),
                      {NameLeft, HeaderTop, 180, 18});
    TempLabel = place(new QLabel(QStringLiteral("Temperature measured"), this), QStringLiteral("TempLabel"),
                      {TempLeft, HeaderTop, 164, 18});
    SetTempLabel = place(new QLabel(QStringLiteral("Temperature set"), this), QStringLiteral("SetTempLabel"),
                         {SetTempLeft, HeaderTop, 164, 18});
    OutLabel = place(new QLabel(QStringLiteral("Output status"), this), QStringLiteral("OutLabel"),
                     {OutLeft, HeaderTop, 100, 18});

    const QFont nameFont = boldArial(13);
    const QFont valueFont = boldArial(27);
    for (int i = 0; i < MaxRows; ++i) {
        const int k = i + 1;
        const int top = rowTop(i);
        NameRowLabel[i] = place(new QLabel(this), numbered("Name", k, "Label"), {NameLeft, top, 180, 34});
        NameRowLabel[i]->setFont(nameFont);
        TempRowLabel[i] = place(new QLabel(this), numbered("Temp", k, "Label"), {TempLeft, top, 164, 34});
        SetTempRowLabel[i] = place(new QLabel(this), numbered("SetTemp", k, "Label"), {SetTempLeft, top, 164, 34});
        // The first two output labels carry upper-case names, the others do not.
        OutRowLabel[i] = place(new QLabel(this), numbered(k <= 2 ? "OUT" : "Out", k, "Label"), {OutLeft, top, 100, 34});
        for (QLabel* value : {TempRowLabel[i], SetTempRowLabel[i], OutRowLabel[i]})
            value->setFont(valueFont);
    }

    connect(AddrCB, &QComboBox::activated, this, &TVETHForm::AddrCBChange);
    connect(ReadFWButton, &QPushButton::clicked, this, &TVETHForm::ReadFWButtonClick);
    connect(ReadStatusButton, &QPushButton::clicked, this, &TVETHForm::ReadStatusButtonClick);
    connect(SettingsButton, &QPushButton::clicked, this, &TVETHForm::SettingsButtonClick);
    connect(GSMSettingsButton, &QPushButton::clicked, this, &TVETHForm::GSMSettingsButtonClick);
    connect(FirmwareButton, &QPushButton::clicked, this, &TVETHForm::FirmwareButtonClick);
    hideChannelArea();
}

int TVETHForm::moduleNumber() const {
    return AddrCB->currentIndex();
}

void TVETHForm::hideChannelArea() {
    for (QWidget* control : std::initializer_list<QWidget*>{ReadStatusButton, GSMSettingsButton, SettingsButton,
                                                            NameLabel, TempLabel, SetTempLabel, OutLabel})
        control->hide();
    for (int i = 0; i < MaxRows; ++i)
        for (QLabel* label : {NameRowLabel[i], TempRowLabel[i], SetTempRowLabel[i], OutRowLabel[i]}) {
            label->clear();
            label->hide();
        }
}

void TVETHForm::showChannelArea() {
    // All eight rows, whatever the channel count: rows past it stay empty.
    for (QWidget* control : std::initializer_list<QWidget*>{ReadStatusButton, GSMSettingsButton, SettingsButton,
                                                            NameLabel, TempLabel, SetTempLabel, OutLabel})
        control->show();
    for (int i = 0; i < MaxRows; ++i)
        for (QLabel* label : {NameRowLabel[i], TempRowLabel[i], SetTempRowLabel[i], OutRowLabel[i]})
            label->show();
}

void TVETHForm::FormShow() {
    FWLabel->clear();
    AddrCB->setCurrentIndex(0);
    hideChannelArea();
    // A USB module is the one on the cable: there is no bus to choose a module on.
    const bool bus = forms().Form1->Polaczenie != QLatin1String("USB");
    AddrCB->setEnabled(bus);
    AddrLabel->setEnabled(bus);
    FirmwareButton->show();
    fitToVisible();
}

void TVETHForm::AddrCBChange() {
    FWLabel->clear();
    setFixedSize(AddressOnlySize);
}

void TVETHForm::ReadFWButtonClick() {
    const HandlerScope scope = handler(CloseLink);
    hideChannelArea();
    FWLabel->clear();
    if (identify()) {
        loadNames();
        showChannelArea();
        ReadStatusButtonClick();
    }
    fitToVisible();
}

bool TVETHForm::identify() {
    const auto identity = askDecoded(veth::identify(moduleNumber()), decodeIdentity);
    if (!identity) {
        FWLabel->setText(text("Błąd połączenia", "Connect error"));
        return false;
    }
    const int channels = channelCountOf(*identity);
    if (channels == 0) {
        showMessage(QStringLiteral("Invalid device"));
        // Only the serial port closes on this path: the network module stays connected.
        HandlerScope::keepTcpConnection();
        return false;
    }
    ChannelNumber = channels;
    // The add-on of the eight-channel variant is Wi-Fi; set back for a two-channel module after it.
    GSMSettingsButton->setText(channels == 8 ? QStringLiteral("WIFI") : QStringLiteral("GSM"));
    FWLabel->setText(variantName(channels) + QStringLiteral("   FW: ") +
                     firmwareText(identity->firmwareMajor, identity->firmwareMinor) + QLatin1Char(' '));
    return true;
}

void TVETHForm::loadNames() {
    for (int c = 1; c <= ChannelNumber; ++c) {
        // A channel whose name does not come stays without one; the others are still read.
        if (const auto name = askDecoded(readChannelName(moduleNumber(), c - 1), decodeChannelName))
            NameRowLabel[size_t(c - 1)]->setText(*name);
    }
}

void TVETHForm::ReadStatusButtonClick() {
    const HandlerScope scope = handler(CloseLink);
    const Reply reply = ask(readStatus(moduleNumber(), ChannelNumber));
    const auto channels = reply.answered() ? decodeStatus(reply.bytes, ChannelNumber) : std::nullopt;
    if (!channels)
        return;
    for (size_t i = 0; i < channels->size(); ++i)
        showChannel(int(i), (*channels)[i]);
}

void TVETHForm::showChannel(int row, const ChannelStatus& channel) {
    const size_t i = size_t(row);
    OutRowLabel[i]->setText(onOff(channel.outputOn));
    // Without a sensor, or with a failed one, the set temperature keeps its last text.
    if (!channel.sensorPresent) {
        TempRowLabel[i]->setText(QStringLiteral("---"));
        return;
    }
    const auto measured = decodeTemperatureWord(channel.temperatureWord);
    if (!measured) {
        TempRowLabel[i]->setText(QStringLiteral("Error"));
        return;
    }
    TempRowLabel[i]->setText(temperatureText(*measured));
    SetTempRowLabel[i]->setText(temperatureText(setTemperature(channel.setWord)));
}

void TVETHForm::SettingsButtonClick() {
    if (ChannelNumber == 8)
        showModal(forms().VETHWSettingsForm);
    else
        showModal(forms().VETHSettingsForm);
    // The settings may have changed the set temperatures: read them again.
    ReadStatusButtonClick();
}

void TVETHForm::GSMSettingsButtonClick() {
    // This page never enables the button. "WIFI" (an eight-channel module) opens the WIFI page
    // addressed to this module, "GSM" the thermostat's GSM page.
    if (GSMSettingsButton->text() == QLatin1String("WIFI")) {
        forms().WIFIForm->WifiAddr = moduleAddress(moduleNumber());
        showModal(forms().WIFIForm);
    } else if (GSMSettingsButton->text() == QLatin1String("GSM")) {
        showModal(forms().VETHGSMForm);
    }
}

void TVETHForm::FirmwareButtonClick() {
    if (!servicePasswordAccepted())
        return;
    forms().VETHFirmwareForm->ModuleNumber = moduleNumber();
    showModal(forms().VETHFirmwareForm);
}

} // namespace orvalis
