/*
 * Drives the thermostat's GSM page. Each button handler opens a handler scope, builds a request
 * for the module address taken from the VETH main page, sends it with ask, and shows the decoded
 * reply in the shared PIN and status groups or in the number rows. FormShow clears every display
 * and then reads, in this order, the PIN, each number slot and the status. Ctrl+D puts default
 * values into the controls and sends them through the same write handlers, so the defaults pass
 * the same checks as a manual write.
 */
#include "VETH_GSMUnit.h"

#include "VETHUnit.h"
#include "VethFrames.h"
#include "addons/GsmControls.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/Controls.h"
#include "app/page/CtrlKeys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace gsm;

namespace {

// The thermostat's add-on answers its PIN, status and use commands within 50 polls.
constexpr int Timeout = 50;
// The PIN, status and use commands leave neither the serial port nor TCP open; the number
// commands close the serial port only.
constexpr auto CloseLink = HandlerScope::Close::SerialPortAndTcp;
// The thermostat's number edits take nine characters at most (a read may show up to 16).
constexpr int NumberTypingLimit = 9;

// The request is taken by value and returned with its timeout set. Only the PIN, status and use
// commands are wrapped; the number requests keep whatever timeout readNumber and writeNumber give
// them.
Request withTimeout(Request request) {
    request.timeout = Timeout;
    return request;
}

// Worked out again on every call from the module number now chosen on the main page, so choosing
// another module there changes the target of the next command without reopening this page.
uint8_t address() {
    return veth::moduleAddress(forms().VETHForm->moduleNumber());
}

} // namespace

TVETHGSMForm::TVETHGSMForm(QWidget* parent) : Page("VETHGSMForm", parent) {
    setWindowTitle(QStringLiteral("GSM Settings"));
    buildPin();
    buildStatus();
    Numery = place(new QGroupBox(QStringLiteral("Numbers"), this), QStringLiteral("Numery"), {12, 208, 440, 190});
    // Each row's read and write buttons call back here with the row's slot index, so one pair of
    // handlers serves all rows.
    Numbers = std::make_unique<GsmNumberRows>(
        Numery, "Mess", NumberTypingLimit, [this](int slot) { ReadNumberButtonClick(slot); },
        [this](int slot) { WriteNumberButtonClick(slot); });
    // This covers the buttons made by the shared groups and the number rows as well, since they
    // are all children of this page by now. It keeps any button from becoming the default button
    // when it takes focus.
    for (QPushButton* each : findChildren<QPushButton*>())
        each->setAutoDefault(false);
    onCtrlKey(this, Qt::Key_D, [this] { DefaultSettingsKeyDown(); });
    fitToVisible();
}

void TVETHGSMForm::buildPin() {
    // The groups are built first and then assigned into the base, which fills in PINEdit and the
    // button pointers that the connects below use.
    GsmPinGroup::operator=(buildPinGroup(this));
    connect(ReadPINButton, &QPushButton::clicked, this, &TVETHGSMForm::ReadPINButtonClick);
    connect(WritePINButton, &QPushButton::clicked, this, &TVETHGSMForm::WritePINButtonClick);
}

void TVETHGSMForm::buildStatus() {
    GsmStatusGroup::operator=(buildStatusGroup(this, {12, 76, 440, 124}, 88));
    connect(ReadStatusGSMButton, &QPushButton::clicked, this, &TVETHGSMForm::ReadStatusGSMButtonClick);
    connect(WriteUseGSMButton, &QPushButton::clicked, this, &TVETHGSMForm::WriteUseGSMButtonClick);
}

void TVETHGSMForm::FormShow() {
    StatusGSMLabel->clear();
    CSQLabel->clear();
    Numbers->clearEdits();
    PINEdit->clear();
    // Each read runs in its own handler scope, and a failed read does not stop the later ones.
    ReadPINButtonClick();
    for (int slot = 0; slot < NumberSlots; ++slot)
        ReadNumberButtonClick(slot);
    ReadStatusGSMButtonClick();
}

void TVETHGSMForm::ReadPINButtonClick() {
    const HandlerScope scope = handler(CloseLink);
    PINEdit->clear();
    // PINEdit was cleared above, so an unanswered reply or a PIN that does not decode leaves the
    // edit empty.
    const Reply reply = ask(withTimeout(readPin(address())));
    if (const auto pin = reply.answered() ? decodePin(reply.bytes) : std::nullopt)
        setTextUncut(PINEdit, *pin);
}

void TVETHGSMForm::WritePINButtonClick() {
    const HandlerScope scope = handler(CloseLink);
    // An incomplete PIN ends the handler here, and nothing is sent.
    if (!pinComplete(PINEdit))
        return;
    // The module's answer is not looked at: the PIN write reports nothing.
    ask(withTimeout(writePin(address(), PINEdit->text())));
}

void TVETHGSMForm::ReadStatusGSMButtonClick() {
    const HandlerScope scope = handler(CloseLink);
    const Reply reply = ask(withTimeout(readStatus(address(), StatusLayout::WithoutSupla)));
    // The bytes are decoded only if the module answered, and in the same layout as the request. On
    // any failure the check boxes and the modem display keep what they showed before.
    const auto status = reply.answered() ? decodeStatus(reply.bytes, StatusLayout::WithoutSupla) : std::nullopt;
    if (!status)
        return;
    UseGSMCheckBox->setChecked(status->useGsm);
    showModem(status->modemBits, status->simErrorBits, status->signalQuality);
    AllNumbersAccessBox->setChecked(status->allNumbersAccess);
}

void TVETHGSMForm::WriteUseGSMButtonClick() {
    const HandlerScope scope = handler(CloseLink);
    // The answer is not looked at: the use write reports nothing.
    ask(withTimeout(writeUse(address(), UseGSMCheckBox->isChecked(), AllNumbersAccessBox->isChecked())));
}

void TVETHGSMForm::ReadNumberButtonClick(int slot) {
    const HandlerScope scope = handler();
    // The slot is cleared before the read, and show is handed the reply whether or not it was
    // answered.
    Numbers->clear(slot);
    Numbers->show(slot, ask(readNumber(address(), slot)));
}

void TVETHGSMForm::WriteNumberButtonClick(int slot) {
    const HandlerScope scope = handler();
    // When numberToWrite yields nothing, that slot is skipped and nothing is sent for it.
    const auto number = Numbers->numberToWrite(slot);
    if (!number)
        return;
    Numbers->reportWrite(slot, ask(writeNumber(address(), slot, *number, Numbers->message(slot))).answered());
}

void TVETHGSMForm::DefaultSettingsKeyDown() {
    // Nothing changes unless the user answers Yes.
    if (!askYesNo(QStringLiteral("Default settings???"), QStringLiteral("Query")))
        return;
    Numbers->setDefaults();
    PINEdit->setText(QStringLiteral("6284"));
    UseGSMCheckBox->setChecked(false);
    AllNumbersAccessBox->setChecked(false);
    // The writes go out in this order: the PIN, the use flags, then slots 0 to NumberSlots − 1.
    // Each write checks and returns on its own, so a PIN refused by pinComplete skips only the PIN
    // write.
    WritePINButtonClick();
    WriteUseGSMButtonClick();
    for (int slot = 0; slot < NumberSlots; ++slot)
        WriteNumberButtonClick(slot);
}

} // namespace orvalis
