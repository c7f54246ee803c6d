/*
 * Builds the VEAS options dialog in four draggable groups: alarm times and flags, the OUT2 output,
 * one row per sensor with a name and an enable box, and the RFID card slots. Every command is
 * addressed by the module number taken from the main VEAS page. Showing the page clears the fields
 * and then reads every sensor name, the output, the alarm and the cards, in that order and with a
 * short pause after each read, before applying the RFID rule. Clicks on the enable boxes are
 * gathered by a timer into one mask write, which waits until the exchange is idle.
 */
#include "VEASOptionsUnit.h"

#include "VEASUnit.h"
#include "VeasControls.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/CharacterFilter.h"
#include "app/page/Controls.h"
#include "app/page/Messages.h"
#include "app/page/SaveConfirmation.h"
#include "app/page/WindowDrag.h"
#include "common/IntegerText.h"
#include "common/NameField.h"
#include "link/Exchange.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace orvalis {

using namespace veas;

namespace {

// Five digits cover the 0 … 65535 range that the alarm times accept.
constexpr int TimeDigits = 5;
// Rows in the sensor and card groups start 22 pixels down and are 28 apart, so the row for i = 2
// sits at 78.
constexpr int RowTop = 22;
constexpr int RowPitch = 28;
// The pause after each read of the show sequence.
constexpr int ShowPauseMs = 50;

// A line edit that accepts digit characters only.
QLineEdit* digitsEdit(const QString& name, QRect geometry, QWidget* parent) {
    QLineEdit* field = edit(name, geometry, parent);
    keepOnlyCharacters(field, isDigit);
    return field;
}

// A line edit limited to NameFieldSize typed characters.
QLineEdit* textEdit(const QString& name, QRect geometry, QWidget* parent) {
    QLineEdit* field = edit(name, geometry, parent);
    setTypingLimit(field, NameFieldSize);
    return field;
}

// The value of a time edit, or nothing after the message that stops the command.
std::optional<uint32_t> timeValue(const QLineEdit* edit, uint32_t maximum) {
    // integerField gives either a value no larger than maximum or a message to show.
    const IntegerField field = integerField(edit->text(), maximum);
    if (!field.value)
        showMessage(field.message);
    return field.value;
}

} // namespace

TVEASOptionsForm::TVEASOptionsForm(QWidget* parent) : Page("VEASOptionsForm", parent) {
    setWindowTitle(QStringLiteral("VEAS Options"));
    buildAlarmGroup();
    buildOutputGroup();
    buildSensorGroup();
    buildCardGroup();
    // The timer is created stopped. SensorEnableBoxClick starts it and its slot stops it, so it
    // fires once for each batch of clicks.
    SensorEnableTimer = new QTimer(this);
    SensorEnableTimer->setObjectName(QStringLiteral("SensorEnableTimer"));
    SensorEnableTimer->setInterval(100);
    connect(SensorEnableTimer, &QTimer::timeout, this, &TVEASOptionsForm::SensorEnableTimerTimer);
    // Each group also serves as a handle for dragging the window.
    for (QGroupBox* group : {AlarmGB, OutputsSettingsGB, SensorsNameGB, RFIDGB})
        dragWindowBy(group);
    setFixedSize(604, 392);
}

void TVEASOptionsForm::buildAlarmGroup() {
    AlarmGB = place(new QGroupBox(QStringLiteral("Alarm"), this), QStringLiteral("AlarmGB"), {8, 8, 290, 170});
    ArmourTimeLabel = label("Armour time:", QStringLiteral("ArmourTimeLabel"), {10, 25, 120, 18}, AlarmGB);
    ArmourTimeEdit = digitsEdit(QStringLiteral("ArmourTimeEdit"), {132, 22, 64, 24}, AlarmGB);
    AlertTimeLabel = label("Alert time:", QStringLiteral("AlertTimeLabel"), {10, 53, 120, 18}, AlarmGB);
    AlertTimeEdit = digitsEdit(QStringLiteral("AlertTimeEdit"), {132, 50, 64, 24}, AlarmGB);
    // The typing limit keeps the alarm times to five digits, and the save still checks them
    // against 0xFFFF.
    setTypingLimit(ArmourTimeEdit, TimeDigits);
    setTypingLimit(AlertTimeEdit, TimeDigits);
    UseRFIDBox = checkBox("Use RFID", QStringLiteral("UseRFIDBox"), {10, 80, 180, 20}, AlarmGB);
    UseDS18B20Box = checkBox("Temperature sensor", QStringLiteral("UseDS18B20Box"), {10, 104, 180, 20}, AlarmGB);
    AlarmStatusLabel = label("", QStringLiteral("AlarmStatusLabel"), {10, 134, 270, 30}, AlarmGB);
    AlarmStatusLabel->setWordWrap(true);
    ReadAlarmButton = button("Read", QStringLiteral("ReadAlarmButton"), {204, 22, 78, 26}, AlarmGB);
    SaveAlarmButton = button("Save", QStringLiteral("SaveAlarmButton"), {204, 50, 78, 26}, AlarmGB);
    connect(ReadAlarmButton, &QPushButton::clicked, this, &TVEASOptionsForm::ReadAlarmButtonClick);
    connect(SaveAlarmButton, &QPushButton::clicked, this, &TVEASOptionsForm::SaveAlarmButtonClick);
    // Only the RFID box has a click handler; the temperature box is read only when saving.
    connect(UseRFIDBox, &QCheckBox::clicked, this, &TVEASOptionsForm::UseRFIDBoxClick);
}

void TVEASOptionsForm::buildOutputGroup() {
    OutputsSettingsGB =
        place(new QGroupBox(QStringLiteral("OUT2"), this), QStringLiteral("OutputsSettingsGB"), {306, 8, 290, 170});
    StandardRB = place(new QRadioButton(QStringLiteral("Standard"), OutputsSettingsGB), QStringLiteral("StandardRB"),
                       {10, 22, 90, 20});
    ImpulseRB = place(new QRadioButton(QStringLiteral("Impulse"), OutputsSettingsGB), QStringLiteral("ImpulseRB"),
                      {100, 22, 84, 20});
    // The pulse time edit is enabled only while Impulse is chosen and RFID is not in use.
    TimerEdit = digitsEdit(QStringLiteral("TimerEdit"), {188, 20, 92, 24}, OutputsSettingsGB);
    OUT2NameLabel = label("OUT2", QStringLiteral("OUT2NameLabel"), {10, 53, 70, 18}, OutputsSettingsGB);
    Out2NameEdit = textEdit(QStringLiteral("Out2NameEdit"), {84, 50, 196, 24}, OutputsSettingsGB);
    SMSONLabel = label("SMS ON", QStringLiteral("SMSONLabel"), {10, 81, 70, 18}, OutputsSettingsGB);
    ONSMSEdit = textEdit(QStringLiteral("ONSMSEdit"), {84, 78, 196, 24}, OutputsSettingsGB);
    SMSOFFLabel = label("SMS OFF", QStringLiteral("SMSOFFLabel"), {10, 109, 70, 18}, OutputsSettingsGB);
    OFFSMSEdit = textEdit(QStringLiteral("OFFSMSEdit"), {84, 106, 196, 24}, OutputsSettingsGB);
    ReadOutButton = button("Read", QStringLiteral("ReadOutButton"), {84, 136, 94, 26}, OutputsSettingsGB);
    SaveOutButton = button("Save", QStringLiteral("SaveOutButton"), {186, 136, 94, 26}, OutputsSettingsGB);
    connect(StandardRB, &QRadioButton::clicked, this, &TVEASOptionsForm::StandardRBClick);
    connect(ImpulseRB, &QRadioButton::clicked, this, &TVEASOptionsForm::ImpulseRBClick);
    connect(ReadOutButton, &QPushButton::clicked, this, &TVEASOptionsForm::ReadOutButtonClick);
    connect(SaveOutButton, &QPushButton::clicked, this, &TVEASOptionsForm::SaveOutButtonClick);
}

void TVEASOptionsForm::buildSensorGroup() {
    SensorsNameGB =
        place(new QGroupBox(QStringLiteral("Sensors name"), this), QStringLiteral("SensorsNameGB"), {8, 184, 400, 200});
    // Row i holds sensor k = i + 1. The handlers take k and convert it back to the 0-based index.
    for (int i = 0; i < SensorCount; ++i) {
        const int k = i + 1;
        const int top = RowTop + i * RowPitch;
        SensorNameEdit[i] = textEdit(numbered("Sensor", k, "NameEdit"), {10, top, 160, 24}, SensorsNameGB);
        SensorEnableBox[i] = checkBox("", numbered("SensorEnable", k, "Box"), {178, top + 2, 20, 20}, SensorsNameGB);
        ReadNameButton[i] = button("Read", numbered("ReadName", k, "Button"), {204, top, 90, 24}, SensorsNameGB);
        SaveNameButton[i] = button("Save", numbered("SaveName", k, "Button"), {300, top, 90, 24}, SensorsNameGB);
        // Sensor names accept 7-bit characters only.
        keepOnlyCharacters(SensorNameEdit[i], isSevenBit);
        // Enter saves the name.
        onEnterKey(SensorNameEdit[i], [this, k] { SaveNameButtonClick(k); });
        // All enable boxes share one handler, since any click leads to writing the whole mask.
        connect(SensorEnableBox[i], &QCheckBox::clicked, this, &TVEASOptionsForm::SensorEnableBoxClick);
        connect(ReadNameButton[i], &QPushButton::clicked, this, [this, k] { ReadNameButtonClick(k); });
        connect(SaveNameButton[i], &QPushButton::clicked, this, [this, k] { SaveNameButtonClick(k); });
    }
}

void TVEASOptionsForm::buildCardGroup() {
    RFIDGB = place(new QGroupBox(QStringLiteral("RFID"), this), QStringLiteral("RFIDGB"), {416, 184, 180, 200});
    for (int i = 0; i < CardCount; ++i) {
        const int k = i + 1;
        const int top = RowTop + i * RowPitch;
        RFIDCardEdit[i] = edit(numbered("RFIDCard", k, "Edit"), {10, top, 94, 24}, RFIDGB);
        // The card numbers come only from the module. The edits are read-only, and each Save sends
        // just the slot number.
        RFIDCardEdit[i]->setReadOnly(true);
        setTypingLimit(RFIDCardEdit[i], CardFieldSize);
        SaveRFIDCardButton[i] = button("Save", numbered("SaveRFIDCard", k, "Button"), {110, top, 60, 24}, RFIDGB);
        connect(SaveRFIDCardButton[i], &QPushButton::clicked, this, [this, k] { SaveRFIDCardButtonClick(k); });
    }
    ReadRFIDCardsButton = button("Read", QStringLiteral("ReadRFIDCardsButton"), {10, 164, 160, 26}, RFIDGB);
    connect(ReadRFIDCardsButton, &QPushButton::clicked, this, &TVEASOptionsForm::ReadRFIDCardsButtonClick);
}

int TVEASOptionsForm::moduleNumber() const {
    // The number is looked up for each command, so a change on the main VEAS page applies at once.
    return forms().VEASForm->moduleNumber();
}

void TVEASOptionsForm::FormShow() {
    TimerEdit->clear();
    AlertTimeEdit->clear();
    ArmourTimeEdit->clear();
    AlarmStatusLabel->clear();
    // A checked state set in code does not emit clicked, so the RFID rule runs only at the end of
    // FormShow.
    setCheckedByCode(UseRFIDBox, false);
    for (QLineEdit* card : RFIDCardEdit)
        card->clear();
    // Each sensor read also resets every enable box from the mask in its reply, so the last
    // answered read decides the state of the boxes.
    for (int k = 1; k <= SensorCount; ++k) {
        ReadNameButtonClick(k);
        exchange().Delayms(ShowPauseMs);
    }
    ONSMSEdit->clear();
    OFFSMSEdit->clear();
    Out2NameEdit->clear();
    ReadOutButtonClick();
    exchange().Delayms(ShowPauseMs);
    ReadAlarmButtonClick();
    exchange().Delayms(ShowPauseMs);
    ReadRFIDCardsButtonClick();
    // The output controls are locked only when the alarm read turned RFID on. Otherwise they stay
    // as the last applied rule left them.
    if (UseRFIDBox->isChecked())
        applyRfidRule();
}

void TVEASOptionsForm::ReadAlarmButtonClick() {
    const HandlerScope scope = handler();
    AlarmStatusLabel->clear();
    const auto alarm = askDecoded(readAlarm(moduleNumber()), decodeAlarm);
    // Without an alarm record, the label shows Read Error and the fields keep their cleared or
    // earlier values.
    if (!alarm) {
        AlarmStatusLabel->setText(QStringLiteral("Read Error"));
        return;
    }
    AlarmStatusLabel->setText(alarmStateText(alarm->state, alarm->errorMask));
    setTextUncut(AlertTimeEdit, QString::number(alarm->alertTime));
    setTextUncut(ArmourTimeEdit, QString::number(alarm->armourTime));
    setCheckedByCode(UseRFIDBox, alarm->useRfid);
    setCheckedByCode(UseDS18B20Box, alarm->useTemperatureSensor);
}

void TVEASOptionsForm::SaveAlarmButtonClick() {
    const HandlerScope scope = handler();
    AlarmRecord alarm;
    // The alert time is checked first, and a bad alert time stops the save before the armour time
    // is looked at.
    const auto alert = timeValue(AlertTimeEdit, 0xFFFF);
    if (!alert)
        return;
    const auto armour = timeValue(ArmourTimeEdit, 0xFFFF);
    if (!armour)
        return;
    alarm.alertTime = uint16_t(*alert);
    alarm.armourTime = uint16_t(*armour);
    alarm.useRfid = UseRFIDBox->isChecked();
    alarm.useTemperatureSensor = UseDS18B20Box->isChecked();
    const bool saved = ask(saveAlarm(moduleNumber(), alarm)).answered();
    // A missing answer to the save shows the same Read Error text as a failed read.
    AlarmStatusLabel->setText(saved ? QStringLiteral("Save OK") : QStringLiteral("Read Error"));
}

void TVEASOptionsForm::ReadOutButtonClick() {
    const HandlerScope scope = handler();
    const auto output = askDecoded(readOutput2(moduleNumber()), decodeOutput2);
    if (!output)
        return;
    // A mode other than 0 or 1 leaves both radio buttons unchecked.
    if (output->mode == 0 || output->mode == 1) {
        setCheckedByCode(output->mode == 0 ? StandardRB : ImpulseRB, true);
    } else {
        setCheckedByCode(StandardRB, false);
        setCheckedByCode(ImpulseRB, false);
    }
    setTextUncut(TimerEdit, QString::number(output->pulseTime));
    // Only Standard disables the timer edit here; Impulse or an unknown mode leaves its enabled
    // state as it was.
    if (StandardRB->isChecked())
        TimerEdit->setEnabled(false);
    setTextUncut(Out2NameEdit, output->name);
    setTextUncut(ONSMSEdit, output->smsOn);
    setTextUncut(OFFSMSEdit, output->smsOff);
}

void TVEASOptionsForm::SaveOutButtonClick() {
    const HandlerScope scope = handler();
    const auto pulse = timeValue(TimerEdit, 0xFFFFFFFF);
    if (!pulse)
        return;
    // With neither radio button checked, the mode is sent as 1, the same as Impulse.
    const Output2 output{uint8_t(StandardRB->isChecked() ? 0 : 1), *pulse, Out2NameEdit->text(), ONSMSEdit->text(),
                         OFFSMSEdit->text()};
    ask(saveOutput2(moduleNumber(), output));
}

void TVEASOptionsForm::ReadNameButtonClick(int k) {
    const HandlerScope scope = handler();
    // k is 1-based here, and the module gets index k - 1.
    const auto sensor = askDecoded(readSensorName(moduleNumber(), k - 1),
                                   [](std::span<const uint8_t> bytes) { return decodeSensorName(bytes); });
    if (!sensor)
        return;
    QLineEdit* nameEdit = SensorNameEdit[size_t(k - 1)];
    // Cleared first, so that a name that reads like the confirmation still counts as a new text.
    nameEdit->clear();
    setTextUncut(nameEdit, sensor->name);
    // Every reply carries the whole enable mask, and bit i sets box i, so a mask of 0b101 checks
    // the first and third boxes.
    for (int i = 0; i < SensorCount; ++i)
        setCheckedByCode(SensorEnableBox[size_t(i)], sensor->enableMask & (1 << i));
}

void TVEASOptionsForm::SaveNameButtonClick(int k) {
    const HandlerScope scope = handler();
    QLineEdit* nameEdit = SensorNameEdit[size_t(k - 1)];
    // While the edit shows the confirmation of a save, the name saved then is saved again.
    const QString name = valueToSave(nameEdit);
    // The confirmation text replaces the name in the edit only after the save is answered.
    if (ask(saveSensorName(moduleNumber(), k - 1, name)).answered())
        showSaveConfirmation(nameEdit, name, savedText());
}

void TVEASOptionsForm::SensorEnableBoxClick() {
    // Clicks within one period of the timer make one write: a running timer is not restarted.
    if (!SensorEnableTimer->isActive())
        SensorEnableTimer->start();
}

void TVEASOptionsForm::SensorEnableTimerTimer() {
    SensorEnableTimer->stop();
    // A write already waiting for the idle exchange takes in this batch, since it reads the boxes
    // when it runs.
    if (maskWriteQueued_)
        return;
    // A read or save may be waiting for its answer: the mask goes out when it is done, never in
    // the middle of it, and carries the boxes as they are then.
    maskWriteQueued_ = true;
    exchange().whenIdle([this] {
        maskWriteQueued_ = false;
        writeEnableMask();
    });
}

void TVEASOptionsForm::writeEnableMask() {
    const HandlerScope scope = handler();
    uint8_t mask = 0;
    // Box i sets bit i, so with the first two boxes checked the mask is 3.
    for (int i = 0; i < SensorCount; ++i)
        if (SensorEnableBox[size_t(i)]->isChecked())
            mask |= uint8_t(1 << i);
    ask(writeSensorMask(moduleNumber(), mask));
}

void TVEASOptionsForm::ReadRFIDCardsButtonClick() {
    const HandlerScope scope = handler();
    const auto cards = askDecoded(readCards(moduleNumber()), decodeCards);
    if (!cards)
        return;
    // Each decoded card text goes to the edit of the same slot.
    for (int i = 0; i < CardCount; ++i)
        setTextUncut(RFIDCardEdit[size_t(i)], (*cards)[size_t(i)]);
}

void TVEASOptionsForm::SaveRFIDCardButtonClick(int k) {
    const HandlerScope scope = handler();
    // Only the 1-based slot k is sent; the edit's text is not.
    ask(saveCardSlot(moduleNumber(), k));
}

void TVEASOptionsForm::StandardRBClick() {
    TimerEdit->setEnabled(false);
}

void TVEASOptionsForm::ImpulseRBClick() {
    TimerEdit->setEnabled(true);
}

void TVEASOptionsForm::UseRFIDBoxClick() {
    applyRfidRule();
}

void TVEASOptionsForm::applyRfidRule() {
    // Using RFID locks the output mode, the name and the SMS texts. The timer edit can be used
    // only with RFID off and Impulse chosen.
    const bool free = !UseRFIDBox->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{ImpulseRB, StandardRB, Out2NameEdit, ONSMSEdit, OFFSMSEdit})
        control->setEnabled(free);
    TimerEdit->setEnabled(free && ImpulseRB->isChecked());
}

} // namespace orvalis
