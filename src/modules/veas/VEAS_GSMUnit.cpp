/*
 * Builds and runs the GSM page for the module chosen on the main VEAS page. The page covers the
 * PIN, the status switches and modem state, numbered phone slots with messages, four SMS command
 * words, and the clip function. Each request looks up the chosen module again through
 * forms().VEASForm, so an address change there applies from the next click. The gsm:: requests
 * take the bus address, while the veas:: ones take the module number. On show, FormShow clears
 * every field, then reads each record in turn with the same handlers the Read buttons use.
 */
#include "VEAS_GSMUnit.h"

#include "VEASUnit.h"
#include "addons/GsmControls.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/KeyFilter.h"
#include "app/page/CharacterFilter.h"
#include "app/page/CodeList.h"
#include "app/page/Controls.h"
#include "app/page/SaveConfirmation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace gsm;
using veas::SmsWord;

namespace {

// The add-on of the alarm module answers a PIN or a number write within 100 polls.
constexpr int Timeout = 100;

// The request is taken by value, and the returned copy carries the longer timeout. It is used for
// the PIN read, the PIN write and the number write, but not for the number read.
Request withTimeout(Request request) {
    request.timeout = Timeout;
    return request;
}

// Resolved on every call, never cached, so it follows the main page's current choice.
int moduleNumber() {
    return forms().VEASForm->moduleNumber();
}

uint8_t address() {
    return veas::moduleAddress(moduleNumber());
}

QPushButton* button(QWidget* parent, const char* caption, const char* name, QRect geometry) {
    return place(new QPushButton(QString::fromLatin1(caption), parent), QString::fromLatin1(name), geometry);
}

QLabel* label(QWidget* parent, const char* caption, const char* name, QRect geometry) {
    return place(new QLabel(QString::fromUtf8(caption), parent), QString::fromLatin1(name), geometry);
}

// Order in which FormShow reads the words; it is independent of the top-to-bottom layout in
// buildSmsWords.
constexpr SmsWord Words[] = {SmsWord::On, SmsWord::Off, SmsWord::Reset, SmsWord::Status};

} // namespace

TVEAS_GSMForm::TVEAS_GSMForm(QWidget* parent) : Page("VEAS_GSMForm", parent) {
    setWindowTitle(QStringLiteral("VEAS_GSM"));
    buildPin();
    buildStatus();
    Numery = place(new QGroupBox(QStringLiteral("Numbers"), this), QStringLiteral("Numery"), {12, 232, 440, 190});
    // The number rows call back with the slot index, so one pair of handlers serves every slot.
    Numbers = std::make_unique<GsmNumberRows>(
        Numery, "Message", NumberField, [this](int slot) { ReadNumberButtonClick(slot); },
        [this](int slot) { WriteNumberButtonClick(slot); });
    buildSmsWords();
    buildClip();
    // Enter belongs to the word edits: no button is the dialog's default.
    for (QPushButton* each : findChildren<QPushButton*>())
        each->setAutoDefault(false);
    // Sizing happens last, after every group and control exists.
    fitToVisible();
}

void TVEAS_GSMForm::buildPin() {
    // The group built by buildPinGroup is assigned into this form's GsmPinGroup base, so
    // ReadPINButton and WritePINButton are set before they are connected.
    GsmPinGroup::operator=(buildPinGroup(this));
    connect(ReadPINButton, &QPushButton::clicked, this, &TVEAS_GSMForm::ReadPINButtonClick);
    connect(WritePINButton, &QPushButton::clicked, this, &TVEAS_GSMForm::WritePINButtonClick);
}

void TVEAS_GSMForm::buildStatus() {
    // The status group is assigned into the base the same way; PowerSMSBox is then added into its
    // group box.
    GsmStatusGroup::operator=(buildStatusGroup(this, {12, 76, 440, 148}, 110));
    PowerSMSBox = place(new QCheckBox(QStringLiteral("No power SMS"), StatusGSMGroupBox), QStringLiteral("PowerSMSBox"),
                        {196, 70, 230, 20});
    connect(ReadStatusGSMButton, &QPushButton::clicked, this, &TVEAS_GSMForm::ReadStatusGSMButtonClick);
    connect(WriteUseGSMButton, &QPushButton::clicked, this, &TVEAS_GSMForm::WriteUseGSMButtonClick);
}

void TVEAS_GSMForm::buildSmsWords() {
    SMSGB = place(new QGroupBox(QStringLiteral("SMS"), this), QStringLiteral("SMSGB"), {464, 8, 400, 250});
    struct Row {
        QLabel** label;
        const char* caption;
        const char* labelName;
        QLineEdit** edit;
        const char* editName;
        QPushButton** read;
        const char* readName;
        QPushButton** save;
        const char* saveName;
    };
    // Top to bottom as the page shows them: status, on, off, reset.
    const Row rows[] = {
        {&STATUSLabel, "Status SMS", "STATUSLabel", &StatusSMSEdit, "StatusSMSEdit", &ReadStatusSMSButton,
         "ReadStatusSMSButton", &SaveStatusSMSButton, "SaveStatusSMSButton"},
        {&ONLabel, "ON SMS", "ONLabel", &ONSMSEdit, "ONSMSEdit", &ReadONSMSButton, "ReadONSMSButton", &SaveONSMSButton,
         "SaveONSMSButton"},
        {&OFFLabel, "OFF SMS", "OFFLabel", &OFFSMSEdit, "OFFSMSEdit", &ReadOFFSMSButton, "ReadOFFSMSButton",
         &SaveOFFSMSButton, "SaveOFFSMSButton"},
        {&RSTLabel, "Reset SMS", "RSTLabel", &RSTSMSEdit, "RSTSMSEdit", &ReadRSTSMSButton, "ReadRSTSMSButton",
         &SaveRstSMSButton, "SaveRstSMSButton"},
    };
    // Indexed in step with rows: i = 2 pairs the OFF row with SmsWord::Off.
    const SmsWord words[] = {SmsWord::Status, SmsWord::On, SmsWord::Off, SmsWord::Reset};
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        const SmsWord word = words[i];
        // Rows are 56 pixels apart. For example, i = 3 gives top 190, and its buttons end at 190 +
        // 19 + 28 = 237, inside the 250-high group.
        const int top = 22 + i * 56;
        *row.label = label(SMSGB, row.caption, row.labelName, {12, top, 180, 18});
        QLineEdit* edit = place(new QLineEdit(SMSGB), QString::fromLatin1(row.editName), {12, top + 20, 180, 26});
        *row.edit = edit;
        setTypingLimit(edit, veas::SmsWordField);
        // The words go one byte a character: nothing above 127, typed or pasted.
        keepOnlyCharacters(edit, isSevenBit);
        // Enter saves the word.
        filterKeyPress(edit, [this, word](QChar& key) {
            // A carriage return saves this row's word; the word captured by the lambda, not the
            // row, decides which edit is read.
            if (key == QLatin1Char('\r')) {
                key = QChar();
                SaveSMSButtonClick(word);
            }
        });
        *row.read = button(SMSGB, "Read", row.readName, {200, top + 19, 90, 28});
        *row.save = button(SMSGB, "Save", row.saveName, {296, top + 19, 90, 28});
        connect(*row.read, &QPushButton::clicked, this, [this, word] { ReadSMSButtonClick(word); });
        connect(*row.save, &QPushButton::clicked, this, [this, word] { SaveSMSButtonClick(word); });
        // Edits are stored by word value, so smsEdit finds the right one whatever the display
        // order is.
        smsEdits_[size_t(word)] = edit;
    }
}

void TVEAS_GSMForm::buildClip() {
    ClipBox =
        place(new QGroupBox(QStringLiteral("Clip function"), this), QStringLiteral("ClipBox"), {464, 266, 400, 64});
    ClipCB = place(new QComboBox(ClipBox), QStringLiteral("ClipCB"), {12, 26, 180, 26});
    ReadClipButton = button(ClipBox, "Read", "ReadClipButton", {200, 25, 90, 28});
    SaveClipButton = button(ClipBox, "Save", "SaveClipButton", {296, 25, 90, 28});
    connect(ReadClipButton, &QPushButton::clicked, this, &TVEAS_GSMForm::ReadClipButtonClick);
    connect(SaveClipButton, &QPushButton::clicked, this, &TVEAS_GSMForm::SaveClipButtonClick);
}

QLineEdit* TVEAS_GSMForm::smsEdit(SmsWord word) const {
    return smsEdits_[size_t(word)];
}

// The list is rebuilt on each show with no item selected, so a clip read that fails leaves the
// combo blank.
void TVEAS_GSMForm::fillClipList() {
    ClipCB->clear();
    ClipCB->setEditText(QString());
    ClipCB->addItems({QStringLiteral("OFF"), text("Załączyć alarm", "Enable alarm"),
                      text("Wyłączyć alarm", "Disable alarm"), text("Przełączyć alarm", "Toggle alarm")});
    ClipCB->setCurrentIndex(-1);
}

void TVEAS_GSMForm::FormShow() {
    // Fields are cleared before reading, so a record that fails to read shows empty rather than a
    // value from an earlier module.
    Numbers->clearEdits();
    for (QLineEdit* edit : smsEdits_)
        edit->clear();
    PINEdit->clear();
    StatusGSMLabel->clear();
    CSQLabel->clear();
    ReadPINButtonClick();
    ReadStatusGSMButtonClick();
    for (int slot = 0; slot < NumberSlots; ++slot)
        ReadNumberButtonClick(slot);
    for (SmsWord word : Words)
        ReadSMSButtonClick(word);
    fillClipList();
    ReadClipButtonClick();
}

void TVEAS_GSMForm::ReadPINButtonClick() {
    const HandlerScope scope = handler();
    PINEdit->clear();
    const Reply reply = ask(withTimeout(readPin(address())));
    // When there is no answer or the decode fails, the PIN edit stays empty, since it was cleared
    // first.
    if (const auto pin = reply.answered() ? decodePin(reply.bytes, Zeros::Skipped) : std::nullopt)
        setTextUncut(PINEdit, *pin);
}

void TVEAS_GSMForm::WritePINButtonClick() {
    const HandlerScope scope = handler();
    // An incomplete PIN sends nothing.
    if (!pinComplete(PINEdit))
        return;
    // A PIN write reports nothing, answered or not.
    ask(withTimeout(writePin(address(), PINEdit->text())));
}

void TVEAS_GSMForm::ReadStatusGSMButtonClick() {
    const HandlerScope scope = handler();
    const auto status = askDecoded(veas::readGsmStatus(moduleNumber()), veas::decodeGsmStatus);
    // Without a decoded status, the check boxes and modem display keep their previous state;
    // nothing is cleared here.
    if (!status)
        return;
    UseGSMCheckBox->setChecked(status->switches.useGsm);
    AllNumbersAccessBox->setChecked(status->switches.allNumbersAccess);
    PowerSMSBox->setChecked(status->switches.powerSms);
    showModem(status->modemBits, status->simErrorBits, status->signalQuality);
}

void TVEAS_GSMForm::WriteUseGSMButtonClick() {
    const HandlerScope scope = handler();
    // Field order matches the read side: use GSM, all-numbers access, then power SMS.
    const veas::GsmSwitches switches{UseGSMCheckBox->isChecked(), AllNumbersAccessBox->isChecked(),
                                     PowerSMSBox->isChecked()};
    if (!ask(veas::writeGsmSwitches(moduleNumber(), switches)).answered())
        showMessage(QStringLiteral("No response"));
}

void TVEAS_GSMForm::ReadNumberButtonClick(int slot) {
    const HandlerScope scope = handler();
    // The slot is cleared first, so show() starts from a blank row whatever the reply holds.
    Numbers->clear(slot);
    Numbers->show(slot, ask(readNumber(address(), slot)));
}

void TVEAS_GSMForm::WriteNumberButtonClick(int slot) {
    const HandlerScope scope = handler();
    const auto number = Numbers->numberToWrite(slot);
    // When the row yields no number to write, nothing is sent.
    if (!number)
        return;
    const Request request = withTimeout(writeNumber(address(), slot, *number, Numbers->message(slot)));
    // The row is told only whether the module answered.
    Numbers->reportWrite(slot, ask(request).answered());
}

void TVEAS_GSMForm::ReadSMSButtonClick(SmsWord word) {
    const HandlerScope scope = handler();
    QLineEdit* edit = smsEdit(word);
    edit->clear();
    // A failed read or decode leaves the edit empty.
    if (const auto text = askDecoded(veas::readSmsWord(moduleNumber(), word), veas::decodeSmsWord))
        setTextUncut(edit, *text);
}

void TVEAS_GSMForm::SaveSMSButtonClick(SmsWord word) {
    const HandlerScope scope = handler();
    QLineEdit* edit = smsEdit(word);
    // While the edit shows "Save OK" it stands for the word saved last, never for those letters.
    const QString value = valueToSave(edit);
    if (!ask(veas::saveSmsWord(moduleNumber(), word, value)).answered()) {
        showMessage(QStringLiteral("Brak komunikacji"));
        return;
    }
    // The confirmation appears only after an answered save, and it takes the value actually sent.
    showSaveConfirmation(edit, value, QStringLiteral("Save OK"));
}

void TVEAS_GSMForm::ReadClipButtonClick() {
    const HandlerScope scope = handler();
    // A failed read keeps the combo's current selection, which is blank right after FormShow.
    if (const auto code = askDecoded(veas::readClip(moduleNumber()), veas::decodeClip))
        selectCode(ClipCB, *code);
}

void TVEAS_GSMForm::SaveClipButtonClick() {
    const HandlerScope scope = handler();
    // A clip save reports nothing, answered or not.
    ask(veas::saveClip(moduleNumber(), selectedCode(ClipCB)));
}

} // namespace orvalis
