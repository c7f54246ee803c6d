/*
 * Runs the main page for VELM modules at the chosen address: Connect identifies the module and
 * shows one row per named channel, and the status, ON, OFF and STOP buttons act on it afterwards.
 * identify stores ChannelNumber, ModuleType and OutputsMode, which the later handlers read, so
 * Connect must succeed first; until then hideAll keeps the channel rows and settings buttons
 * hidden. relayBehaviour chooses one of two uses of the rows: output and input lamps switched by
 * ON and OFF, or blind pictures moved by UP, DOWN and STOP and refreshed by a status read. The
 * settings buttons open the channel, add-on or firmware page.
 */
#include "VELMUnit.h"

#include "ChannelUnit.h"
#include "addons/NetworkPages.h"
#include "addons/VELM_GSMUnit.h"
#include "NewChannelUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/BlindPicture.h"
#include "app/page/Controls.h"
#include "app/page/FirmwareAccess.h"
#include "app/page/Lamp.h"
#include "app/page/Messages.h"
#include "link/TcpLink.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace orvalis {

using namespace velm;

namespace {

// Page geometry: a top bar, the identification line, then one row per channel.
constexpr int RowTop = 108;
// Row i sits at 108 + 34 × i; the ninth row (index 8) starts at 380.
constexpr int RowPitch = 34;
// Output lamps sit at x = 250 and input lamps at 286. The Out and In labels sit 4 px to the left
// and are 32 wide, which centres them on the 24-px lamps (250 − 4 + 16 = 262 = 250 + 12).
constexpr int LampLeft = 250;
constexpr int InLampLeft = 286;

int rowTop(int index) {
    return RowTop + index * RowPitch;
}

} // namespace

TVELMForm::TVELMForm(QWidget* parent) : Page("VELMForm", parent) {
    setWindowTitle(QStringLiteral("VELM modules"));
    buildControls();
    loadArrows();
    fitToVisible();
}

void TVELMForm::loadArrows() {
    // Loaded for the pixel ratio in force, so that at scale 2 they are the sharp drawings.
    UPImage->setPixmap(pictureForRatio(QStringLiteral(":/velm/up"), devicePixelRatioF()));
    DOWNImage->setPixmap(pictureForRatio(QStringLiteral(":/velm/down"), devicePixelRatioF()));
}

void TVELMForm::buildControls() {
    AddrLabel = place(new QLabel(QStringLiteral("Address"), this), QStringLiteral("AddrLabel"), {12, 8, 56, 18});
    AddrCB = place(new QComboBox(this), QStringLiteral("AddrCB"), {12, 28, 56, 26});
    fillModuleNumbers(AddrCB);
    ReadFWButton =
        place(new QPushButton(QStringLiteral("Connect"), this), QStringLiteral("ReadFWButton"), {76, 27, 110, 28});
    ChannelSettingsButton = place(new QPushButton(QStringLiteral("Options"), this),
                                  QStringLiteral("ChannelSettingsButton"), {194, 27, 90, 28});
    GSMSettingsButton =
        place(new QPushButton(QStringLiteral("GSM"), this), QStringLiteral("GSMSettingsButton"), {290, 27, 80, 28});
    ReadStatusButton =
        place(new QPushButton(QStringLiteral("Status"), this), QStringLiteral("ReadStatusButton"), {376, 27, 90, 28});
    FirmwareButton =
        place(new QPushButton(QStringLiteral("Firmware"), this), QStringLiteral("FirmwareButton"), {472, 27, 90, 28});
    FWLabel = place(new QLabel(this), QStringLiteral("FWLabel"), {12, 62, 360, 20});
    VoltageLabel = place(new QLabel(this), QStringLiteral("VoltageLabel"), {380, 62, 190, 20});
    OutLabel = place(new QLabel(QStringLiteral("Out"), this), QStringLiteral("OutLabel"), {LampLeft - 4, 88, 32, 18});
    InLabel = place(new QLabel(QStringLiteral("In"), this), QStringLiteral("InLabel"), {InLampLeft - 4, 88, 32, 18});
    OutLabel->setAlignment(Qt::AlignCenter);
    InLabel->setAlignment(Qt::AlignCenter);

    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPixelSize(17);
    nameFont.setBold(true);
    for (int i = 0; i < MaxRows; ++i) {
        const int k = i + 1;
        const int top = rowTop(i);
        NameLabel[i] = place(new QLabel(this), numbered("Name", k, "Label"), {12, top, 226, 28});
        NameLabel[i]->setFont(nameFont);
        Shape[i] = place(new Lamp(this), numbered("Shape", k), {LampLeft, top + 2, 24, 24});
        InShape[i] = place(new Lamp(this), numbered("InShape", k), {InLampLeft, top + 2, 24, 24});
        Shape[i]->setMeaning(QStringLiteral("Output %1").arg(k));
        InShape[i]->setMeaning(QStringLiteral("Input %1").arg(k));
        ONButton[i] =
            place(new QPushButton(QStringLiteral("ON"), this), numbered("ON", k, "Button"), {322, top, 80, 28});
        OFFButton[i] =
            place(new QPushButton(QStringLiteral("OFF"), this), numbered("OFF", k, "Button"), {408, top, 80, 28});
        connect(ONButton[i], &QPushButton::clicked, this, [this, k] { ONButtonClick(k); });
        connect(OFFButton[i], &QPushButton::clicked, this, [this, k] { OFFButtonClick(k); });
        // Only the first MaxBlinds rows get a STOP button and a blind picture; StopButton and
        // Image are filled for those rows alone.
        if (i >= MaxBlinds)
            continue;
        StopButton[i] =
            place(new QPushButton(QStringLiteral("STOP"), this), numbered("Stop", k, "Button"), {494, top, 70, 28});
        connect(StopButton[i], &QPushButton::clicked, this, [this, k] { StopButtonClick(k); });
        // Over the output lamp, which the blind modes hide.
        Image[i] = place(new BlindPicture(this), numbered("Image", k), {LampLeft - 2, top, 28, 27});
        Image[i]->setMeaning(QStringLiteral("Blind %1").arg(k));
    }
    // These two labels are never shown: showPicture takes their pixmaps for the blind pictures,
    // and loadArrows refreshes them.
    UPImage = place(new QLabel(this), QStringLiteral("UPImage"), {0, 0, 28, 27});
    DOWNImage = place(new QLabel(this), QStringLiteral("DOWNImage"), {0, 0, 28, 27});
    UPImage->hide();
    DOWNImage->hide();

    connect(AddrCB, &QComboBox::activated, this, &TVELMForm::AddrCBChange);
    connect(ReadFWButton, &QPushButton::clicked, this, &TVELMForm::ReadFWButtonClick);
    connect(ReadStatusButton, &QPushButton::clicked, this, &TVELMForm::ReadStatusButtonClick);
    connect(ChannelSettingsButton, &QPushButton::clicked, this, &TVELMForm::ChannelSettingsButtonClick);
    connect(GSMSettingsButton, &QPushButton::clicked, this, &TVELMForm::GSMSettingsButtonClick);
    connect(FirmwareButton, &QPushButton::clicked, this, &TVELMForm::FirmwareButtonClick);
    hideAll();
}

int TVELMForm::moduleNumber() const {
    // The combo box index is the module number, so entry 0 is module 0.
    return AddrCB->currentIndex();
}

uint8_t TVELMForm::addonAddress() const {
    return velm::moduleAddress(moduleNumber());
}

bool TVELMForm::lightsMode() const {
    // True when the last known output mode is the lights mode.
    return OutputsMode == QLatin1String(velm::LightsMode);
}

QString TVELMForm::channelName(int channel) const {
    // Channels outside 1 … NameLabel.size() give an empty string; the others give the label text,
    // including the "c. " prefix that loadNames writes.
    return channel >= 1 && channel <= int(NameLabel.size()) ? NameLabel[size_t(channel - 1)]->text() : QString();
}

void TVELMForm::hideAll() {
    using Controls = std::initializer_list<QWidget*>;
    // FWLabel, VoltageLabel, the address box and the Connect and Firmware buttons stay as they
    // are.
    for (QWidget* control : Controls{ChannelSettingsButton, GSMSettingsButton, ReadStatusButton, OutLabel, InLabel})
        control->hide();
    for (int i = 0; i < MaxRows; ++i)
        for (QWidget* control : Controls{NameLabel[i], ONButton[i], OFFButton[i], Shape[i], InShape[i]})
            control->hide();
    for (int i = 0; i < MaxBlinds; ++i) {
        StopButton[i]->hide();
        Image[i]->hide();
    }
}

void TVELMForm::showButtons() {
    ChannelSettingsButton->show();
    GSMSettingsButton->show();
    ReadStatusButton->show();
}

void TVELMForm::FormShow() {
    // The screen the page opens on may have another pixel ratio than the one it was built for.
    loadArrows();
    FWLabel->clear();
    VoltageLabel->clear();
    // Every showing starts on module 0 with no module identified.
    AddrCB->setCurrentIndex(0);
    hideAll();
    // A USB module is the one on the cable: there is no bus to choose a module on.
    const bool bus = forms().Form1->Polaczenie != QLatin1String("USB");
    AddrCB->setEnabled(bus);
    AddrLabel->setEnabled(bus);
    FirmwareButton->show();
    fitToVisible();
}

void TVELMForm::FormClose() {
    // Closing the page closes the main window's TCP link.
    forms().Form1->TCPIP->close();
}

void TVELMForm::AddrCBChange() {
    hideAll();
    FWLabel->clear();
    // A new address invalidates the identified module, so the page shrinks to the top bar until
    // Connect is pressed.
    setFixedSize(200, 95);
}

void TVELMForm::ReadFWButtonClick() {
    const HandlerScope scope = handler();
    hideAll();
    FWLabel->clear();
    if (identify()) {
        // The add-on button is captioned with the module type the identification found.
        GSMSettingsButton->setText(ModuleType);
        showButtons();
        // Status is read straight away so the lamps or pictures match the module.
        ReadStatusButtonClick();
    }
    fitToVisible();
}

bool TVELMForm::identify() {
    // Whatever the reply, the lamps are hidden and the blind positions forgotten first, so a
    // failed connect shows none of the previous module's state.
    const Reply reply = askUntilCommand(versionRead(moduleNumber()));
    for (int i = 0; i < MaxRows; ++i) {
        Shape[i]->hide();
        InShape[i]->hide();
    }
    for (BlindPicture* picture : Image)
        picture->forgetPosition();
    // loadNames shows row 9's ON and OFF buttons again only if channel 9's name is read.
    ONButton[8]->hide();
    OFFButton[8]->hide();

    const auto version = reply.answered() ? decodeVersion(reply.bytes) : std::nullopt;
    if (!version) {
        FWLabel->setText(connectErrorText());
        return false;
    }
    // A decoded version with an unknown variant code is refused with a message rather than a
    // connect error.
    const Variant* variant = findVariant(version->variantCode);
    if (!variant) {
        showMessage(QStringLiteral("Invalid device"));
        return false;
    }
    forms().Form1->ModuleSymbol = QString::fromLatin1(variant->name);
    ModuleType = QString::fromLatin1(variant->moduleType);
    FWLabel->setText(QString::fromLatin1(variant->name) + QStringLiteral("   FW: ") +
                     firmwareText(version->firmwareMajor, version->firmwareMinor) + QLatin1Char(' '));
    // This runs after the FW text is set, since it appends the mode to FWLabel.
    applyOutputMode(version->modeByte);
    ChannelNumber = version->channelCount;
    // Blind modes pair outputs, so names are read per blind: 8 channels in a blind mode read 4
    // names.
    loadNames(version->modeByte == 0 ? ChannelNumber : ChannelNumber / 2);
    return true;
}

void TVELMForm::applyOutputMode(uint8_t modeByte) {
    const auto mode = outputsModeOf(modeByte);
    // An unknown mode gets no text and leaves OutputsMode as the last known module set it.
    if (!mode)
        return;
    OutputsMode = *mode;
    // Mode 0 is relays; 1 is blinds 1, and any other known mode is labelled blinds 2.
    if (modeByte == 0) {
        FWLabel->setText(FWLabel->text() + text("   Tryb wyjść przekaźnikowych", "   Relays outputs mode"));
        OutLabel->show();
        InLabel->show();
        for (int i = 0; i < MaxRows; ++i) {
            ONButton[i]->setText(text("Włącz", "ON"));
            OFFButton[i]->setText(text("Wyłącz", "OFF"));
        }
        return;
    }
    FWLabel->setText(FWLabel->text() + (modeByte == 1 ? text("   Tryb rolet 1", "   Blinds 1 mode")
                                                      : text("   Tryb rolet 2", "   Blinds 2 mode")));
    OutLabel->hide();
    InLabel->hide();
    // Only the blind rows get UP and DOWN captions; rows past MaxBlinds keep their last captions.
    for (int i = 0; i < MaxBlinds; ++i) {
        ONButton[i]->setText(text("Otwórz", "UP"));
        OFFButton[i]->setText(text("Zamknij", "DOWN"));
    }
}

void TVELMForm::loadNames(int count) {
    // Every channel's name is read, also past the nine rows a module with more channels has.
    for (int c = 1; c <= count; ++c) {
        const Reply reply = askUntilCommand(readChannelName(moduleNumber(), c));
        const auto name = reply.answered() ? decodeChannelName(reply.bytes) : std::nullopt;
        // A channel with no decodable name gets no row: its name, buttons and lamps stay hidden.
        if (!name || c > MaxRows)
            continue;
        const int i = c - 1;
        NameLabel[i]->setText(QStringLiteral("%1. ").arg(c) + *name);
        NameLabel[i]->show();
        ONButton[i]->show();
        OFFButton[i]->show();
        // Relay behaviour shows both lamps; the blind modes show STOP and the picture instead, and
        // only for the first MaxBlinds channels.
        if (relayBehaviour()) {
            Shape[i]->show();
            InShape[i]->show();
        } else if (c <= MaxBlinds) {
            StopButton[i]->show();
            Image[i]->show();
        }
    }
}

void TVELMForm::ReadStatusButtonClick() {
    const HandlerScope scope = handler();
    if (relayBehaviour())
        readRelayStatus();
    else
        readBlindStatus();
}

void TVELMForm::readRelayStatus() {
    // The analog form is asked only of the analog variant with at most 8 channels.
    const bool analog = forms().Form1->ModuleSymbol == QLatin1String(AnalogVariant) && ChannelNumber <= 8;
    const Reply reply = ask(relayStatus(moduleNumber(), ChannelNumber, analog));
    const auto state = reply.answered() ? decodeRelayStatus(reply.bytes, ChannelNumber, analog) : std::nullopt;
    // A failed relay read changes nothing and shows no message, unlike the blind read.
    if (!state)
        return;
    // Nine lamps with more than 8 channels, otherwise 8: a 4-channel module still paints 8.
    const int channels = ChannelNumber > 8 ? MaxRows : 8;
    paintOutputs(state->outputs, channels);
    for (int k = 1; k <= channels; ++k)
        InShape[k - 1]->setLit(state->inputs >> (k - 1) & 1, Lamp::InputOn);
    VoltageLabel->setText(voltageText(state->voltageWord, state->analog));
}

void TVELMForm::readBlindStatus() {
    const Reply reply = ask(blindStatus(moduleNumber(), ChannelNumber));
    const auto state = reply.answered() ? decodeBlindStatus(reply.bytes, ChannelNumber) : std::nullopt;
    if (!state) {
        showNoCommunication();
        return;
    }
    for (size_t b = 0; b < state->positions.size(); ++b)
        showPicture(int(b + 1), state->positions[b]);
    // The blind answer carries no analog reading, so the voltage is shown without one.
    VoltageLabel->setText(voltageText(state->voltageWord, std::nullopt));
}

void TVELMForm::paintOutputs(uint16_t bits, int channels) {
    // Bit k − 1 lights output k. Example: bits 0x0005 light outputs 1 and 3.
    for (int k = 1; k <= channels; ++k)
        Shape[k - 1]->setLit(bits >> (k - 1) & 1, Lamp::OutputOn);
}

void TVELMForm::showPicture(int blind, uint8_t position) {
    BlindPicture* picture = Image[size_t(blind - 1)];
    if (position == Up)
        picture->showPosition(BlindPicture::Position::Up, UPImage->pixmap());
    else if (position == Down)
        picture->showPosition(BlindPicture::Position::Down, DOWNImage->pixmap());
    else if (position == NoPicture)
        picture->showPosition(BlindPicture::Position::None, QPixmap());
    // Any other code leaves the picture as it was.
}

void TVELMForm::ONButtonClick(int k) {
    if (relayBehaviour())
        switchRelay(k, true);
    else
        moveBlind(BlindUp, k);
}

void TVELMForm::OFFButtonClick(int k) {
    if (relayBehaviour())
        switchRelay(k, false);
    else
        moveBlind(BlindDown, k);
}

void TVELMForm::StopButtonClick(int k) {
    moveBlind(BlindStop, k);
}

void TVELMForm::switchRelay(int k, bool on) {
    const HandlerScope scope = handler();
    const Reply reply = ask(switchOutput(moduleNumber(), ChannelNumber, k, on));
    if (!reply.answered())
        return;
    // Above 8 channels, a switch-off is followed by a full status read instead of decoding the
    // reply; otherwise the reply's output bits repaint the lamps.
    if (ChannelNumber > 8 && !on) {
        ReadStatusButtonClick();
        return;
    }
    if (const auto outputs = decodeSwitchedOutputs(reply.bytes, ChannelNumber))
        paintOutputs(*outputs, ChannelNumber > 8 ? MaxRows : 8);
}

void TVELMForm::moveBlind(Command command, int k) {
    const HandlerScope scope = handler();
    // Only an answered move is followed by a status read, which updates the pictures.
    if (ask(velm::moveBlind(command, moduleNumber(), k)).answered())
        ReadStatusButtonClick();
}

void TVELMForm::ChannelSettingsButtonClick() {
    // Modules of ten or more channels have a channel page of their own.
    if (ChannelNumber >= 10)
        showModal(forms().NewChannelForm);
    else
        showModal(forms().ChannelForm);
}

void TVELMForm::GSMSettingsButtonClick() {
    // Opens the add-on page of ModuleType, the WIFI and LAN pages addressed to this module.
    if (ModuleType == QLatin1String("GSM"))
        showModal(forms().GSMForm);
    else
        openNetworkPage(ModuleType, moduleAddress(moduleNumber()));
}

void TVELMForm::FirmwareButtonClick() {
    // Opens the firmware page for this module's bus address.
    openFirmwarePage(moduleAddress(moduleNumber()));
}

} // namespace orvalis
