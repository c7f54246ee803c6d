/*
 * Drives the GSM page of a VELM add-on: PIN, phone numbers, modem status and use flags, SMS
 * command words, CLIP functions for relay outputs or blinds, and the ALARM input. Each of these is
 * read or written by its own button as one request to the add-on's address. On show the page
 * clears its values, lays itself out for the module's channel count and lights or blinds mode,
 * then reads every group the module has. Writes check the typed values first and send nothing when
 * one is refused. The SMS save depends on smsConfirmationShown_, set after a save and cleared by
 * any edit change, and on writtenSms_, the last word saved per slot.
 */
#include "VELM_GSMUnit.h"

#include "addons/GSMSuplaUnit.h"
#include "addons/GsmControls.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/KeyFilter.h"
#include "app/OknoGlowne.h"
#include "app/page/CharacterFilter.h"
#include "app/page/Controls.h"
#include "app/page/Messages.h"
#include "app/page/AddonHost.h"
#include "modules/velm/VelmFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvalis {

using namespace gsm;

namespace {

// Rows of the CLIP groups and the height of each group with the top of its two buttons, for
// modules of 4, 6 and 8 channels.
constexpr int ClipRowTop = 22;
// Row i of a CLIP group has its top at 22 + 26·i: the eighth row (i 7) starts at 204.
constexpr int ClipRowPitch = 26;
// Height of a CLIP group, and the y of its Read and Save buttons, for one module size.
struct GroupHeight {
    int group;
    int buttons;
};
// Indexed by layoutIndex for 4, 6 and 8 channels. Eight output rows end at 204 + 24 = 228, so the
// buttons sit at 240.
constexpr GroupHeight outputGroupHeights[] = {{165, 130}, {225, 185}, {280, 240}};
// Blind rows are half the channels: 8 channels give 4 rows ending at 22 + 78 + 24 = 124, so the
// buttons sit at 125.
constexpr GroupHeight blindGroupHeights[] = {{125, 85}, {145, 105}, {165, 125}};
// Both CLIP groups and the ALARM group share this column, to the right of the 440-wide groups at x
// 12.
constexpr int ClipLeft = 464;
constexpr int ClipWidth = 300;

// The caption is taken as UTF-8, and the button is placed at its final geometry.
QPushButton* button(QWidget* parent, const char* caption, const QString& name, QRect geometry) {
    return place(new QPushButton(QString::fromUtf8(caption), parent), name, geometry);
}

QLineEdit* edit(QWidget* parent, const QString& name, QRect geometry, int typingLimit) {
    auto* edit = place(new QLineEdit(parent), name, geometry);
    setTypingLimit(edit, typingLimit);
    return edit;
}

// PIN and phone numbers: digits and "+"; Backspace edits, Tab moves on.
void acceptPhoneCharacters(QLineEdit* edit) {
    acceptOnlyKeys(edit, [](QChar c) { return c.isDigit() || c == QLatin1Char('+'); });
}

// Read from the add-on host on each call, so it follows the current module.
bool isLights() {
    return forms().addonHost->lightsMode();
}

// The channel name as the VELM page shows it ("1. Kitchen").
QString velmName(int channel) {
    return forms().addonHost->channelName(channel);
}

// Row-count index into the height tables; -1 for any count but 4, 6 or 8.
int layoutIndex(int channelNumber) {
    switch (channelNumber) {
    case 4:
        return 0;
    case 6:
        return 1;
    case 8:
        return 2;
    default:
        return -1;
    }
}

// Only y changes; each button keeps its x.
void placeButtons(QPushButton* read, QPushButton* save, int top) {
    read->move(read->x(), top);
    save->move(save->x(), top);
}

} // namespace

TGSMForm::TGSMForm(QWidget* parent) : Page("GSMForm", parent) {
    setWindowTitle(QStringLiteral("GSM"));
    buildPinAndNumbers();
    buildStatus();
    buildSmsCommands();
    buildClipGroups();
    buildAlarm();
    // Enter belongs to the SMS edit alone: no button is the dialog's default.
    for (QPushButton* each : findChildren<QPushButton*>())
        each->setAutoDefault(false);
    // Key presses on the page go to FormKeyDown first, which consumes only Ctrl+D.
    previewKeys(this, [this](QKeyEvent* key) { return FormKeyDown(key); });
    fitToVisible();
}

void TGSMForm::buildPinAndNumbers() {
    // Takes the PIN controls built by buildPinGroup into the page's GsmPinGroup part, so PINEdit
    // and the PIN buttons are usable below.
    GsmPinGroup::operator=(buildPinGroup(this));
    acceptPhoneCharacters(PINEdit);
    connect(ReadPINButton, &QPushButton::clicked, this, &TGSMForm::ReadPINButtonClick);
    connect(WritePINButton, &QPushButton::clicked, this, &TGSMForm::WritePINButtonClick);

    Numery = place(new QGroupBox(QStringLiteral("Numbers"), this), QStringLiteral("Numery"), {12, 76, 440, 190});
    // Each row's Read and Save call back with the row's slot index, which the handlers pass into
    // the request.
    Numbers = std::make_unique<GsmNumberRows>(
        Numery, "Mess", NumberField, [this](int slot) { ReadNumberButtonClick(slot); },
        [this](int slot) { WriteNumberButtonClick(slot); });
    for (QLineEdit* number : Numbers->NumberEdit)
        acceptPhoneCharacters(number);
}

void TGSMForm::buildStatus() {
    GsmStatusGroup::operator=(buildStatusGroup(this, {12, 274, 440, 124}, 88));
    // The caption belongs to the status group and is not kept in a member.
    auto* caption = new QLabel(QStringLiteral("Supla:"), StatusGSMGroupBox);
    caption->setGeometry(12, 68, 52, 18);
    SuplaLabel = place(new QLabel(StatusGSMGroupBox), QStringLiteral("SuplaLabel"), {66, 68, 120, 18});
    SuplaConfigButton =
        button(StatusGSMGroupBox, "Supla configuration", QStringLiteral("SuplaConfigButton"), {236, 88, 190, 28});
    connect(ReadStatusGSMButton, &QPushButton::clicked, this, &TGSMForm::ReadStatusGSMButtonClick);
    connect(SuplaConfigButton, &QPushButton::clicked, this, &TGSMForm::SuplaConfigButtonClick);
    connect(WriteUseGSMButton, &QPushButton::clicked, this, &TGSMForm::WriteUseGSMButtonClick);
}

void TGSMForm::buildSmsCommands() {
    SMSCommandGroupBox = place(new QGroupBox(QStringLiteral("SMS commands"), this),
                               QStringLiteral("SMSCommandGroupBox"), {12, 406, 440, 60});
    SMSComboBox = place(new QComboBox(SMSCommandGroupBox), QStringLiteral("SMSComboBox"), {12, 24, 180, 26});
    SMSEdit = edit(SMSCommandGroupBox, QStringLiteral("SMSEdit"), {200, 24, 130, 26}, SmsField);
    WriteSMSButton = button(SMSCommandGroupBox, "Save", QStringLiteral("WriteSMSButton"), {336, 23, 90, 28});
    // Command words are plain ASCII; Enter saves the word as the Save button does.
    acceptOnlyKeys(SMSEdit, isSevenBit);
    onEnterKey(SMSEdit, [this] { WriteSMSButtonClick(); });
    // Any change to the edit clears the confirmation flag, including the change writeSms makes, so
    // typed text is what the next save sends.
    connect(SMSEdit, &QLineEdit::textChanged, this, [this] { smsConfirmationShown_ = false; });
    connect(SMSComboBox, &QComboBox::activated, this, &TGSMForm::SMSComboBoxSelect);
    connect(WriteSMSButton, &QPushButton::clicked, this, &TGSMForm::WriteSMSButtonClick);
}

void TGSMForm::buildClipGroups() {
    const QStringList outputItems{QStringLiteral("OFF"), QStringLiteral("Enable output"),
                                  QStringLiteral("Disable output"), QStringLiteral("Toggle output")};
    // Built at the 8-channel size; layOutForModule later hides rows and shrinks the group for
    // smaller modules.
    ClipGB = place(new QGroupBox(QStringLiteral("Clip function \"Relay Outputs\""), this), QStringLiteral("ClipGB"),
                   {ClipLeft, 8, ClipWidth, outputGroupHeights[2].group});
    for (int i = 0; i < 8; ++i) {
        const int top = ClipRowTop + i * ClipRowPitch;
        OutLabel[i] = place(new QLabel(ClipGB), numbered("Out", i + 1, "Label"), {12, top + 3, 140, 18});
        CLIPOUTBox[i] = place(new QComboBox(ClipGB), numbered("CLIPOUT", i + 1, "Box"), {156, top, 132, 24});
        CLIPOUTBox[i]->addItems(outputItems);
        // Nothing is selected until a read, so clipCode refuses a shown row that was left
        // unselected.
        CLIPOUTBox[i]->setCurrentIndex(-1);
    }
    ReadClipButton =
        button(ClipGB, "Read", QStringLiteral("ReadClipButton"), {12, outputGroupHeights[2].buttons, 90, 28});
    WriteClipButton =
        button(ClipGB, "Save", QStringLiteral("WriteClipButton"), {108, outputGroupHeights[2].buttons, 90, 28});
    connect(ReadClipButton, &QPushButton::clicked, this, &TGSMForm::ReadClipButtonClick);
    connect(WriteClipButton, &QPushButton::clicked, this, &TGSMForm::WriteClipButtonClick);

    const QStringList blindItems{QStringLiteral("OFF"), QStringLiteral("UP blind"), QStringLiteral("DOWN blind")};
    ClipBlindsGB = place(new QGroupBox(QStringLiteral("Clip function \"Blinds\""), this),
                         QStringLiteral("ClipBlindsGB"), {ClipLeft, 8, ClipWidth, blindGroupHeights[2].group});
    // Four blind rows, one per pair of channels on an 8-channel module.
    for (int i = 0; i < 4; ++i) {
        const int top = ClipRowTop + i * ClipRowPitch;
        ClipBlindLabel[i] =
            place(new QLabel(ClipBlindsGB), numbered("ClipBlind", i + 1, "Label"), {12, top + 3, 140, 18});
        CLIPBLBox[i] = place(new QComboBox(ClipBlindsGB), numbered("CLIPBL", i + 1, "Box"), {156, top, 132, 24});
        CLIPBLBox[i]->addItems(blindItems);
        CLIPBLBox[i]->setCurrentIndex(-1);
    }
    ReadClipBlindButton =
        button(ClipBlindsGB, "Read", QStringLiteral("ReadClipBlindButton"), {12, blindGroupHeights[2].buttons, 90, 28});
    SaveClipBlindButton = button(ClipBlindsGB, "Save", QStringLiteral("SaveClipBlindButton"),
                                 {108, blindGroupHeights[2].buttons, 90, 28});
    connect(ReadClipBlindButton, &QPushButton::clicked, this, &TGSMForm::ReadClipBlindButtonClick);
    connect(SaveClipBlindButton, &QPushButton::clicked, this, &TGSMForm::SaveClipBlindButtonClick);
}

void TGSMForm::buildAlarm() {
    ALGB = place(new QGroupBox(QStringLiteral("\"ALARM\" input"), this), QStringLiteral("ALGB"),
                 {ClipLeft, 296, ClipWidth, 96});
    OFFRB = place(new QRadioButton(QStringLiteral("OFF"), ALGB), QStringLiteral("OFFRB"), {12, 24, 60, 20});
    SMSRB = place(new QRadioButton(QStringLiteral("SMS"), ALGB), QStringLiteral("SMSRB"), {80, 24, 60, 20});
    CALLRB = place(new QRadioButton(QStringLiteral("CALL"), ALGB), QStringLiteral("CALLRB"), {148, 24, 90, 20});
    TimeLabel = place(new QLabel(QStringLiteral("Time"), ALGB), QStringLiteral("TimeLabel"), {12, 60, 50, 18});
    // The alarm time edit takes up to three characters.
    TimeEdit = edit(ALGB, QStringLiteral("TimeEdit"), {64, 56, 50, 26}, 3);
    ReadALButton = button(ALGB, "Read", QStringLiteral("ReadALButton"), {122, 55, 80, 28});
    SaveALButton = button(ALGB, "Save", QStringLiteral("SaveALButton"), {208, 55, 80, 28});
    connect(ReadALButton, &QPushButton::clicked, this, &TGSMForm::ReadALButtonClick);
    connect(SaveALButton, &QPushButton::clicked, this, &TGSMForm::SaveALButtonClick);
}

// Read from the add-on host on each call.
uint8_t TGSMForm::address() {
    return forms().addonHost->addonAddress();
}

// Every value is cleared before reading, so fields the module does not answer stay empty. The SMS
// list is emptied here because layOutForModule appends to it.
void TGSMForm::FormShow() {
    Numbers->clearEdits();
    PINEdit->clear();
    StatusGSMLabel->clear();
    SuplaLabel->clear();
    CSQLabel->clear();
    UseGSMCheckBox->setChecked(false);
    SMSComboBox->clear();
    SMSComboBox->setCurrentIndex(-1);
    SMSEdit->clear();
    layOutForModule();
    fitToVisible();

    // The ALARM input is read only on 8-channel modules; the lights or blinds mode decides which
    // CLIP group is read.
    if (forms().addonHost->channelCount() == 8)
        ReadALButtonClick();
    if (isLights())
        ReadClipButtonClick();
    else
        ReadClipBlindButtonClick();
    ReadStatusGSMButtonClick();
    ReadPINButtonClick();
    for (int slot = 0; slot < NumberSlots; ++slot)
        ReadNumberButtonClick(slot);
}

void TGSMForm::layOutForModule() {
    const bool lights = isLights();
    ClipGB->setVisible(lights);
    ClipBlindsGB->setVisible(!lights);
    // Every row is hidden, then the module's own rows are shown.
    for (int i = 0; i < 8; ++i) {
        if (lights)
            OutLabel[i]->setText(velmName(i + 1));
        OutLabel[i]->hide();
        CLIPOUTBox[i]->hide();
    }
    for (int i = 0; i < 4; ++i) {
        if (!lights)
            ClipBlindLabel[i]->setText(velmName(i + 1));
        ClipBlindLabel[i]->hide();
        CLIPBLBox[i]->hide();
    }
    const int channels = forms().addonHost->channelCount();
    const int layout = layoutIndex(channels);
    // For a count other than 4, 6 or 8, every CLIP row stays hidden. The function then returns
    // before filling the SMS list or setting the ALARM group's visibility.
    if (layout < 0)
        return;
    if (lights) {
        for (int i = 0; i < channels; ++i) {
            OutLabel[i]->show();
            CLIPOUTBox[i]->show();
        }
        ClipGB->resize(ClipGB->width(), outputGroupHeights[layout].group);
        placeButtons(ReadClipButton, WriteClipButton, outputGroupHeights[layout].buttons);
    } else {
        // One blind per two channels: 6 channels show 3 rows.
        for (int i = 0; i < channels / 2; ++i) {
            ClipBlindLabel[i]->show();
            CLIPBLBox[i]->show();
        }
        ClipBlindsGB->resize(ClipBlindsGB->width(), blindGroupHeights[layout].group);
        placeButtons(ReadClipBlindButton, SaveClipBlindButton, blindGroupHeights[layout].buttons);
    }
    // The SMS list alone is English only for "ENG" exactly, whatever the captions follow.
    SMSComboBox->addItems(smsCommandList(channels, forms().Form1->Language == QLatin1String("ENG")));
    SMSComboBox->setCurrentIndex(-1);
    // The ALARM group is shown only for 8 channels when the module symbol equals
    // velm::AnalogVariant.
    ALGB->setVisible(channels == 8 && forms().Form1->ModuleSymbol == QLatin1String(velm::AnalogVariant));
}

void TGSMForm::ReadPINButtonClick() {
    const HandlerScope scope = handler();
    // The edit is cleared first, so a silent module leaves it empty; the PIN is shown only when it
    // was answered and decoded.
    PINEdit->clear();
    const Reply reply = ask(readPin(address()));
    if (const auto pin = reply.answered() ? decodePin(reply.bytes) : std::nullopt)
        setTextUncut(PINEdit, *pin);
}

void TGSMForm::WritePINButtonClick() {
    const HandlerScope scope = handler();
    // An incomplete PIN sends nothing.
    if (!pinComplete(PINEdit))
        return;
    if (!ask(writePin(address(), PINEdit->text())).answered())
        showNoCommunication();
}

void TGSMForm::ReadNumberButtonClick(int slot) {
    const HandlerScope scope = handler();
    // The slot is cleared before the request, and show gets the reply whatever it holds.
    Numbers->clear(slot);
    Numbers->show(slot, ask(readNumber(address(), slot)));
}

void TGSMForm::WriteNumberButtonClick(int slot) {
    const HandlerScope scope = handler();
    // numberToWrite gives none when the slot's entry is refused; no frame is sent then.
    const auto number = Numbers->numberToWrite(slot);
    if (!number)
        return;
    Numbers->reportWrite(slot, ask(writeNumber(address(), slot, *number, Numbers->message(slot))).answered());
}

void TGSMForm::SuplaConfigButtonClick() { showModal(forms().GSMSuplaForm); }

void TGSMForm::ReadStatusGSMButtonClick() {
    const HandlerScope scope = handler();
    const auto status =
        askDecoded(readStatus(address()), [](std::span<const uint8_t> bytes) { return decodeStatus(bytes); });
    if (!status)
        return;
    UseGSMCheckBox->setChecked(status->useGsm);
    showModem(status->modemBits, status->simErrorBits, status->signalQuality);
    AllNumbersAccessBox->setChecked(status->allNumbersAccess);
    // The Supla label changes only when suplaText gives a text; otherwise it keeps what it showed.
    if (const auto supla = suplaText(status->suplaFlags, status->suplaState))
        SuplaLabel->setText(*supla);
}

void TGSMForm::WriteUseGSMButtonClick() {
    const HandlerScope scope = handler();
    if (!ask(writeUse(address(), UseGSMCheckBox->isChecked(), AllNumbersAccessBox->isChecked())).answered())
        showNoCommunication();
}

void TGSMForm::setClipCode(QComboBox* box, uint8_t code) {
    // A code the list has no item for (blind code 3) selects nothing.
    box->setCurrentIndex(code < box->count() ? code : -1);
}

// The selected item's index is the code. A hidden row, beyond the module's channels, gives 0. A
// shown row with nothing selected names its label in a message and gives none, which ends the
// whole write.
std::optional<uint8_t> TGSMForm::clipCode(QComboBox* box, const QLabel* label) {
    if (box->currentIndex() >= 0)
        return uint8_t(box->currentIndex());
    if (box->isHidden())
        return uint8_t(0);
    showMessage(text("Nie wybrano funkcji clip: %1", "No clip function chosen: %1").arg(label->text()));
    return std::nullopt;
}

// The CLIP commands shut nothing after them: no handler scope.
void TGSMForm::ReadClipButtonClick() {
    // Whatever came counts, even a frame the exchange refused; only a short one does not.
    const Reply reply = ask(readClipOutputs(address()));
    if (const auto codes = decodeClipOutputs(reply.arrived))
        for (size_t i = 0; i < codes->size(); ++i)
            setClipCode(CLIPOUTBox[i], (*codes)[i]);
}

// Every row is checked before the request, so one unselected shown row stops the save with nothing
// sent. The reply is not looked at.
void TGSMForm::WriteClipButtonClick() {
    ClipOutputs codes{};
    for (size_t i = 0; i < codes.size(); ++i) {
        const auto code = clipCode(CLIPOUTBox[i], OutLabel[i]);
        if (!code)
            return;
        codes[i] = *code;
    }
    ask(writeClipOutputs(address(), codes));
}

void TGSMForm::ReadClipBlindButtonClick() {
    // Goes through askDecoded, unlike the output read, which decodes the raw arrived bytes.
    if (const auto codes = askDecoded(readClipBlinds(address()), decodeClipBlinds))
        for (size_t i = 0; i < codes->size(); ++i)
            setClipCode(CLIPBLBox[i], (*codes)[i]);
}

void TGSMForm::SaveClipBlindButtonClick() {
    ClipBlinds codes{};
    for (size_t i = 0; i < codes.size(); ++i) {
        const auto code = clipCode(CLIPBLBox[i], ClipBlindLabel[i]);
        if (!code)
            return;
        codes[i] = *code;
    }
    ask(writeClipBlinds(address(), codes));
}

void TGSMForm::ReadALButtonClick() {
    const auto alarm = askDecoded(readAlarm(address()), decodeAlarm);
    if (!alarm)
        return;
    // The radio buttons are in mode order. Only the one equal to the read mode is checked, so a
    // mode outside OFF to CALL leaves all three unchecked.
    QRadioButton* const modes[] = {OFFRB, SMSRB, CALLRB};
    for (uint8_t mode = AlarmOff; mode <= AlarmCall; ++mode)
        setCheckedByCode(modes[mode], mode == alarm->mode);
    setTextUncut(TimeEdit, QString::number(alarm->time));
}

void TGSMForm::SaveALButtonClick() {
    // The checked radio button picks the mode; with none checked, the save stops with a message.
    const std::optional<AlarmMode> mode = OFFRB->isChecked()    ? std::optional(AlarmOff)
                                          : SMSRB->isChecked()  ? std::optional(AlarmSms)
                                          : CALLRB->isChecked() ? std::optional(AlarmCall)
                                                                : std::nullopt;
    if (!mode) {
        showMessage(
            text("Wybierz tryb wejścia ALARM: OFF, SMS lub Dzwonek", "Choose the ALARM input mode: OFF, SMS or CALL"));
        return;
    }
    const QString typed = TimeEdit->text().trimmed();
    bool whole = false;
    const int time = typed.toInt(&whole, 10);
    // Empty text passes this check and is refused by the next one; "abc" is refused here, while
    // "-1" reaches the range check.
    if (!typed.isEmpty() && !whole) {
        showMessage(text("Czas: '%1' nie jest liczbą całkowitą", "Time: '%1' is not a whole number").arg(typed));
        return;
    }
    // A negative time would wrap into a byte.
    if (typed.isEmpty() || time < 0 || time > maxAlarmTime(*mode)) {
        showMessage(QStringLiteral("Wrong time value"));
        return;
    }
    // At this point the time is between 0 and maxAlarmTime for the mode.
    ask(writeAlarm(address(), Alarm{*mode, uint8_t(time)}));
}

void TGSMForm::SMSComboBoxSelect() {
    const HandlerScope scope = handler();
    // Combo index 0 reads slot 1. The edit is cleared after the request, so it stays empty when no
    // word comes back.
    const auto word = askDecoded(readSms(address(), SMSComboBox->currentIndex() + 1), decodeSms);
    SMSEdit->clear();
    if (word)
        setTextUncut(SMSEdit, *word);
}

void TGSMForm::WriteSMSButtonClick() {
    // No command chosen writes slot 0, as the page always has.
    const int slot = SMSComboBox->currentIndex() + 1;
    // While the confirmation text is shown, the word last saved for the slot is written again
    // instead of "Save OK" or "Zapisano".
    writeSms(slot, smsConfirmationShown_ ? writtenSms_.value(slot) : SMSEdit->text());
}

void TGSMForm::writeSms(int slot, const QString& word) {
    // The scope closes both the serial port and TCP when it ends.
    const HandlerScope scope = handler(HandlerScope::Close::SerialPortAndTcp);
    // Anything the module sent back counts, even a frame the exchange refused.
    if (!ask(gsm::writeSms(address(), slot, word)).anyBytes()) {
        showNoCommunication();
        return;
    }
    // The word is remembered and the confirmation shown only after some answer came.
    writtenSms_.insert(slot, word);
    SMSEdit->setText(forms().Form1->Language == QLatin1String("ENG") ? QStringLiteral("Save OK")
                                                                     : QStringLiteral("Zapisano"));
    // Set after setText, whose textChanged signal has just cleared it.
    smsConfirmationShown_ = true;
}

bool TGSMForm::FormKeyDown(QKeyEvent* Key) {
    // Only exactly Ctrl with D counts; Ctrl+Shift+D or D alone passes through.
    if (Key->key() != Qt::Key_D || Key->modifiers() != Qt::ControlModifier)
        return false;
    restoreDefaults();
    return true;
}

void TGSMForm::restoreDefaults() {
    // Nothing changes unless the user answers Yes.
    if (!askYesNo(QStringLiteral("Default dettings?"), QStringLiteral("???")))
        return;
    PINEdit->setText(QStringLiteral("6284"));
    UseGSMCheckBox->setChecked(false);
    AllNumbersAccessBox->setChecked(false);
    Numbers->setDefaults();
    for (QComboBox* box : CLIPOUTBox)
        box->setCurrentIndex(0);
    for (QComboBox* box : CLIPBLBox)
        box->setCurrentIndex(0);
    setCheckedByCode(OFFRB, true);
    TimeEdit->setText(QStringLiteral("5"));

    // Each write handler runs its own checks and messages, so a silent module gets a report from
    // each one. Both CLIP groups are written whatever the mode, with every row sending 0.
    WritePINButtonClick();
    for (int slot = 0; slot < NumberSlots; ++slot)
        WriteNumberButtonClick(slot);
    WriteUseGSMButtonClick();
    SaveClipBlindButtonClick();
    WriteClipButtonClick();
    SaveALButtonClick();
    // The default SMS words depend on the channel count and go straight to writeSms, bypassing the
    // combo box and the confirmation text.
    for (const auto& [slot, word] : defaultSmsTexts(forms().addonHost->channelCount()))
        writeSms(slot, word);
}

} // namespace orvalis
