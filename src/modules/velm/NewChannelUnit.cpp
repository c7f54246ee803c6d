/*
 * Settings page for modules of ten or more channels. A row of nine channel buttons marks one
 * chosen channel in green, and a device group reads and writes the module's output mode through
 * newChannelModeRead and newChannelModeWrite. SelectedChannel is the page's only state here:
 * FormShow resets it to -1 each time the page opens, and of these handlers only the channel read
 * checks it.
 */
#include "NewChannelUnit.h"

#include "ChannelUnit.h"
#include "VELMUnit.h"
#include "VelmDialogFrames.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/Controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvalis {

using namespace velm;

namespace {

// Buttons are 80 wide with a gap of 4; nine of them make the page 8 + 9 × 84 + 4 = 768 wide, just
// past the device group's right edge at 504 + 248 = 752.
constexpr int ButtonPitch = 84;
// Button text colours: white for channels not chosen, green for the chosen one.
const QColor Unselected(255, 255, 255);
const QColor Selected(0, 128, 0);

// Only the ButtonText role changes, so the button keeps the rest of its palette.
void paintText(QPushButton* button, const QColor& color) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
}

} // namespace

TNewChannelForm::TNewChannelForm(QWidget* parent) : Page("NewChannelForm", parent) {
    // The channel row fills the top, and the three groups sit side by side from y = 92.
    buildChannelRow();
    InputGB = place(new QGroupBox(this), QStringLiteral("InputGB"), {8, 92, 240, 130});
    InvChkBox = place(new QCheckBox(InputGB), QStringLiteral("InvChkBox"), {10, 22, 220, 22});
    BisChkBox = place(new QCheckBox(InputGB), QStringLiteral("BisChkBox"), {10, 48, 220, 22});
    AllOFFChkBox = place(new QCheckBox(InputGB), QStringLiteral("AllOFFChkBox"), {10, 74, 220, 22});
    CopyStateChkBox = place(new QCheckBox(InputGB), QStringLiteral("CopyStateChkBox"), {10, 100, 220, 22});
    OutputGB = place(new QGroupBox(this), QStringLiteral("OutputGB"), {256, 92, 240, 130});
    buildDeviceGroup();
    setCaptions();
    setFixedSize(8 + Channels * ButtonPitch + 4, 232);
}

void TNewChannelForm::buildChannelRow() {
    for (size_t i = 0; i < Channels; ++i) {
        const int k = int(i) + 1;
        ChannelButton[i] =
            place(new QPushButton(this), numbered("Channel", k, "Button"), {8 + int(i) * ButtonPitch, 8, 80, 30});
        connect(ChannelButton[i], &QPushButton::clicked, this, [this, k] { ChannelButtonClick(k); });
    }
    ChannelNameLabel = place(new QLabel(this), QStringLiteral("ChannelNameLabel"), {8, 52, 110, 24});
    NameEdit = place(new QLineEdit(this), QStringLiteral("NameEdit"), {120, 52, 180, 24});
    NameEdit->setAlignment(Qt::AlignCenter);
    setTypingLimit(NameEdit, 16);
    SaveChannelButton = place(new QPushButton(this), QStringLiteral("SaveChannelButton"), {308, 50, 90, 28});
    ReadChannelButton = place(new QPushButton(this), QStringLiteral("ReadChannelButton"), {406, 50, 90, 28});
    connect(ReadChannelButton, &QPushButton::clicked, this, &TNewChannelForm::ReadChannelButtonClick);
}

void TNewChannelForm::buildDeviceGroup() {
    DeviceGB = place(new QGroupBox(this), QStringLiteral("DeviceGB"), {504, 92, 248, 130});
    RelayModeRB = place(new QRadioButton(DeviceGB), QStringLiteral("RelayModeRB"), {10, 22, 228, 22});
    Roller1ModeRB = place(new QRadioButton(DeviceGB), QStringLiteral("Roller1ModeRB"), {10, 46, 228, 22});
    Roller2ModeRB = place(new QRadioButton(DeviceGB), QStringLiteral("Roller2ModeRB"), {10, 70, 228, 22});
    ReadDeviceButton = place(new QPushButton(DeviceGB), QStringLiteral("ReadDeviceButton"), {10, 96, 110, 28});
    SaveDeviceButton = place(new QPushButton(DeviceGB), QStringLiteral("SaveDeviceButton"), {128, 96, 110, 28});
    connect(ReadDeviceButton, &QPushButton::clicked, this, &TNewChannelForm::ReadDeviceButtonClick);
    connect(SaveDeviceButton, &QPushButton::clicked, this, &TNewChannelForm::SaveDeviceButtonClick);
}

// The page's captions follow the interface language when it is shown.
void TNewChannelForm::setCaptions() {
    setWindowTitle(text("Ustawienia", "Settings"));
    for (size_t i = 0; i < Channels; ++i)
        ChannelButton[i]->setText(text("Kanał %1", "Channel %1").arg(i + 1));
    ChannelNameLabel->setText(text("Nazwa kanału:", "Channel name:"));
    SaveChannelButton->setText(text("Zapisz", "Save"));
    ReadChannelButton->setText(text("Odczytaj", "Read"));
    InputGB->setTitle(text("Ustawienia wejść", "Input settings"));
    InvChkBox->setText(text("Odwrócenie", "Reversal"));
    BisChkBox->setText(text("Wejście bistabilne", "Bistable input"));
    AllOFFChkBox->setText(text("Wyłącz wszystko", "All OFF"));
    CopyStateChkBox->setText(text("Kopia na wyjście", "Copy to output"));
    OutputGB->setTitle(text("Ustawienia wyjść", "Output settings"));
    DeviceGB->setTitle(text("Tryb działania", "Device mode"));
    RelayModeRB->setText(text("Wejścia/Wyjścia", "Inputs/Outputs"));
    Roller1ModeRB->setText(text("Rolety 1", "Roller shutter 1"));
    Roller2ModeRB->setText(text("Rolety 2", "Roller shutter 2"));
    ReadDeviceButton->setText(text("Odczytaj", "Read"));
    SaveDeviceButton->setText(text("Zapisz", "Save"));
}

void TNewChannelForm::FormShow() {
    // Every showing starts with no channel chosen and all buttons white, so a choice from an
    // earlier showing is not carried over.
    SelectedChannel = -1;
    NameEdit->clear();
    for (QPushButton* button : ChannelButton)
        paintText(button, Unselected);
    setCaptions();
}

void TNewChannelForm::ChannelButtonClick(int k) {
    SelectedChannel = k;
    // All nine buttons are repainted so the previous choice turns white. Example: k = 3 paints
    // index 2 green.
    for (size_t i = 0; i < Channels; ++i)
        paintText(ChannelButton[i], int(i) + 1 == k ? Selected : Unselected);
}

// Nothing is sent in either case; the only effect is the warning when no channel is chosen.
void TNewChannelForm::ReadChannelButtonClick() {
    // A selected channel has nothing to read: these modules define no channel command.
    if (SelectedChannel == -1)
        showMessage(text("Nie wybrano kanału!!!", "No channel selected!!!"), Dialogs::Icon::Warning,
                    QStringLiteral("Query"));
}

void TNewChannelForm::ReadDeviceButtonClick() {
    const HandlerScope scope = handler();
    const auto mode = askDecoded(newChannelModeRead(forms().VELMForm->moduleNumber()), decodeMode);
    // The array order is the mode code: 0 relays, 1 roller 1, 2 roller 2.
    QRadioButton* const buttons[] = {RelayModeRB, Roller1ModeRB, Roller2ModeRB};
    // No answer, or a code of 3 or more, leaves the radio buttons as they were.
    if (mode && *mode < std::size(buttons))
        setCheckedByCode(buttons[*mode], true);
}

void TNewChannelForm::SaveDeviceButtonClick() {
    const HandlerScope scope = handler();
    QRadioButton* const buttons[] = {RelayModeRB, Roller1ModeRB, Roller2ModeRB};
    // The index of the first checked button is the mode byte sent; radio buttons sharing DeviceGB
    // exclude each other, so at most one is checked.
    for (uint8_t mode = 0; mode < std::size(buttons); ++mode)
        if (buttons[mode]->isChecked()) {
            // The reply is not examined; returning here keeps the no-mode message from showing
            // after a write.
            ask(newChannelModeWrite(forms().VELMForm->moduleNumber(), mode));
            return;
        }
    // None is selected until a read: any byte sent would be a mode nobody chose.
    showNoModeSelected();
}

} // namespace orvalis
