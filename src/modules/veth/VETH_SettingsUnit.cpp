/*
 * Builds and drives the settings page of the two-channel thermostat. Read gets the settings record
 * and then the alarm record from the module chosen on the VETH main page, and fills the two
 * channel columns and the alarm group. Save turns the controls into a settings record, writes it,
 * then builds and writes the alarm record. After both writes succeed it copies the channel names
 * into the main page's row labels. Closing the page makes the main page read its status again.
 */
#include "VETH_SettingsUnit.h"

#include "VETHUnit.h"
#include "VETH_SplitUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/CharacterFilter.h"
#include "app/page/CodeList.h"
#include "app/page/Controls.h"
#include "app/page/Messages.h"
#include "app/page/NumberEntry.h"
#include "app/page/WindowDrag.h"
#include "common/NameField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace veth;

namespace {

// Two columns, one per channel, each a stack of caption and control.
constexpr int ColumnLeft[TwoChannels] = {8, 264};
constexpr int ColumnWidth = 240;
// Each row of a column takes StackPitch pixels: the caption sits at the row's top and the control
// 20 pixels lower. For example, row 2 of a column has its caption at 44 + 2·50 = 144 and its edit
// at 164.
constexpr int StackTop = 44;
constexpr int StackPitch = 50;
constexpr int AlarmTop = 250;
constexpr int AlarmPitch = 28;
// The alarm group starts at AlarmTop − 10 = 240 and is 44 + 4·28 = 156 high, so it ends at 396,
// above the buttons at 410.
constexpr int ButtonTop = 410;

// Hysteresis is accepted from 0 to this value inclusive.
constexpr int MaxHysteresis = 5;
// The alarm edits take three characters, a minus sign included, such as -20 or 125.
constexpr int LimitDigits = 3;

const QString SignedDigits = QStringLiteral("0123456789-");

// The alarms in the record's order: check box, edit and SMS box names, caption.
struct AlarmNames {
    const char* box;
    const char* edit;
    const char* sms;
    const char* caption;
};
// The index here is the alarm index. It is also the bit number of the alarm in enableBits and
// smsBits.
constexpr AlarmNames Alarms[AlarmCount] = {
    {"CH1MaxBox", "CH1MaxEdit", "SMS1MaxBox", "Channel 1 Max"},
    {"CH1MinBox", "CH1MinEdit", "SMS1MinBox", "Channel 1 Min"},
    {"CH2MaxBox", "CH2MaxEdit", "SMS2MaxBox", "Channel 2 Max"},
    {"CH2MinBox", "CH2MinEdit", "SMS2MinBox", "Channel 2 Min"},
};

// The whole number of `edit` within `min` … `max`. The range message is Polish in both languages
// and names the field by its Polish caption.
std::optional<int> valueInRange(const QLineEdit* edit, int min, int max, const char* polishField) {
    // Text that is not a whole number returns nothing here without the range message.
    const auto value = integerValue(edit->text());
    if (!value)
        return std::nullopt;
    // Both bounds are inclusive: with 0 … 5, the text 5 passes and 6 shows the message naming the
    // field.
    if (*value < min || *value > max) {
        showMessage(QStringLiteral("Nieprawidłowa wartość w polu \"%1\"").arg(QString::fromUtf8(polishField)));
        return std::nullopt;
    }
    return value;
}

} // namespace

TVETHSettingsForm::TVETHSettingsForm(QWidget* parent) : Page("VETHSettingsForm", parent) {
    setWindowTitle(QStringLiteral("Settings"));
    ChannelNumberLabel = place(new QLabel(QStringLiteral("Channel numbers"), this),
                               QStringLiteral("ChannelNumberLabel"), {8, 12, 160, 18});
    ChannelNumberBox = place(new QComboBox(this), QStringLiteral("ChannelNumberBox"), {172, 8, 60, 26});
    // Item index = channel count − 1. showSettings selects channelCount − 1, and settingsToSave
    // reads the count back from the item's text.
    ChannelNumberBox->addItems({QStringLiteral("1"), QStringLiteral("2")});
    for (int c = 0; c < TwoChannels; ++c)
        buildChannelColumn(c);
    buildAlarmGroup();
    VELMControlButton = place(new QPushButton(QStringLiteral("Affiliation with VELM"), this),
                              QStringLiteral("VELMControlButton"), {8, ButtonTop, 200, 28});
    // One caption in both languages.
    ReadSettingsButton = place(new QPushButton(QStringLiteral("Read"), this), QStringLiteral("ReadSettingsButton"),
                               {264, ButtonTop, 110, 28});
    WriteSettingsButton = place(new QPushButton(QStringLiteral("Save"), this), QStringLiteral("WriteSettingsButton"),
                                {394, ButtonTop, 110, 28});
    StatusLabel = place(new QLabel(this), QStringLiteral("StatusLabel"), {8, ButtonTop + 38, 496, 20});

    connect(VELMControlButton, &QPushButton::clicked, this, &TVETHSettingsForm::VELMControlButtonClick);
    connect(ReadSettingsButton, &QPushButton::clicked, this, &TVETHSettingsForm::ReadSettingsButtonClick);
    connect(WriteSettingsButton, &QPushButton::clicked, this, &TVETHSettingsForm::WriteSettingsButtonClick);
    fitToVisible();
}

void TVETHSettingsForm::buildChannelColumn(int c) {
    const size_t i = size_t(c);
    const int k = c + 1;
    const int left = ColumnLeft[i];
    auto caption = [&](const char* prefix, const char* suffix, const QString& text, int row) {
        return place(new QLabel(text, this), numbered(prefix, k, suffix),
                     {left, StackTop + row * StackPitch, ColumnWidth, 18});
    };
    // The control sits 20 pixels under its caption and shares the caption's column.
    auto controlRect = [&](int row) { return QRect(left, StackTop + row * StackPitch + 20, ColumnWidth, 26); };

    ChannelModeLabel[i] = caption("ChannelMode", "Label", QStringLiteral("Channel %1 mode").arg(k), 0);
    ChannelModeBox[i] = place(new QComboBox(this), numbered("ChannelMode", k, "Box"), controlRect(0));
    ChannelModeBox[i]->addItems({QStringLiteral("Warming"), QStringLiteral("Cooling"), QStringLiteral("Measuring")});
    ChannelTempLabel[i] = caption("ChannelTemp", "Label", QStringLiteral("Temperature channel %1").arg(k), 1);
    TempEdit[i] = place(new QLineEdit(this), numbered("Temp", k, "Edit"), controlRect(1));
    // The set temperature may be negative, so a minus sign is let through here; hysteresis edits
    // take digits only.
    acceptOnlyKeys(TempEdit[i], SignedDigits);
    ChannelHistLabel[i] = caption("ChannelHist", "Label", QStringLiteral("Hysteresis channel %1").arg(k), 2);
    HistEdit[i] = place(new QLineEdit(this), numbered("Hist", k, "Edit"), controlRect(2));
    acceptOnlyKeys(HistEdit[i], isDigit);
    ChNameLabel[i] = caption("Ch", "NameLabel", QStringLiteral("Channel %1 name").arg(k), 3);
    NameEdit[i] = place(new QLineEdit(this), numbered("Name", k, "Edit"), controlRect(3));
    // Names are held to the record's field size and to seven-bit characters as they are typed;
    // settingsToSave does not check them again.
    setTypingLimit(NameEdit[i], NameFieldSize);
    acceptOnlyKeys(NameEdit[i], isSevenBit);
}

void TVETHSettingsForm::buildAlarmGroup() {
    AlarmGB = place(new QGroupBox(QStringLiteral("Alarm"), this), QStringLiteral("AlarmGB"),
                    {8, AlarmTop - 10, 496, 44 + AlarmCount * AlarmPitch});
    dragWindowBy(AlarmGB);
    SMSLabel = place(new QLabel(QStringLiteral("SMS"), AlarmGB), QStringLiteral("SMSLabel"), {240, 18, 40, 18});
    for (size_t i = 0; i < AlarmCount; ++i) {
        // Row tops are relative to the group box: alarm i sits at 38 + 28·i, for example 122 for
        // the last alarm.
        const int top = 38 + int(i) * AlarmPitch;
        const AlarmNames& names = Alarms[i];
        AlarmBox[i] = place(new QCheckBox(QString::fromLatin1(names.caption), AlarmGB), QString::fromLatin1(names.box),
                            {10, top, 150, 22});
        AlarmEdit[i] = place(new QLineEdit(AlarmGB), QString::fromLatin1(names.edit), {166, top, 56, 24});
        setTypingLimit(AlarmEdit[i], LimitDigits);
        acceptOnlyKeys(AlarmEdit[i], SignedDigits);
        SMSBox[i] = place(new QCheckBox(AlarmGB), QString::fromLatin1(names.sms), {248, top, 22, 22});
    }
}

void TVETHSettingsForm::FormShow() {
    // The edits are emptied first, so a failed read leaves them empty rather than showing the
    // values of an earlier module.
    for (size_t c = 0; c < TwoChannels; ++c)
        for (QLineEdit* edit : {TempEdit[c], HistEdit[c], NameEdit[c]})
            edit->clear();
    for (QLineEdit* edit : AlarmEdit)
        edit->clear();
    ReadSettingsButtonClick();
    // The read's result is not left standing on a page just opened.
    StatusLabel->clear();
}

void TVETHSettingsForm::FormClose() {
    // Leaving this page makes the main page read its status again, so it shows any settings
    // written here.
    forms().VETHForm->ReadStatusButtonClick();
}

void TVETHSettingsForm::ReadSettingsButtonClick() {
    const HandlerScope scope = handler();
    // The boxes are unchecked before the read, so they stay unchecked if either read fails.
    for (size_t i = 0; i < AlarmCount; ++i) {
        setCheckedByCode(AlarmBox[i], false);
        setCheckedByCode(SMSBox[i], false);
    }
    StatusLabel->clear();
    const int module = forms().VETHForm->moduleNumber();
    // If the settings read fails, the handler returns with StatusLabel empty and the alarms are
    // never asked for. Read error appears only when the alarm read fails after a good settings
    // read.
    const auto settings = askDecoded(readSettings(module), decodeSettings);
    if (!settings)
        return;
    showSettings(*settings);
    const auto alarms = askDecoded(readAlarms(module), decodeAlarms);
    if (!alarms) {
        StatusLabel->setText(text("Błąd odczytu", "Read error"));
        return;
    }
    showAlarms(*alarms);
    StatusLabel->setText(text("Odczytano", "Read OK"));
}

void TVETHSettingsForm::showSettings(const TwoChannelSettings& settings) {
    // A count of 1 or 2 selects item 0 or 1.
    selectCode(ChannelNumberBox, settings.channelCount - 1);
    for (size_t c = 0; c < TwoChannels; ++c) {
        selectCode(ChannelModeBox[c], settings.mode[c]);
        setTextUncut(TempEdit[c], QString::number(settings.setTemperature[c]));
        setTextUncut(HistEdit[c], QString::number(settings.hysteresis[c]));
        setTextUncut(NameEdit[c], settings.name[c]);
    }
}

void TVETHSettingsForm::showAlarms(const AlarmLimits& alarms) {
    for (size_t i = 0; i < AlarmCount; ++i) {
        setTextUncut(AlarmEdit[i], QString::number(alarms.limit[i]));
        // Bit i of each mask drives alarm i. For example, enableBits 0b0101 checks CH1MaxBox and
        // CH2MaxBox.
        setCheckedByCode(AlarmBox[i], (alarms.enableBits >> i & 1) != 0);
        setCheckedByCode(SMSBox[i], (alarms.smsBits >> i & 1) != 0);
    }
}

void TVETHSettingsForm::WriteSettingsButtonClick() {
    const HandlerScope scope = handler();
    StatusLabel->clear();
    // A refused value has already shown its message, so the handler stops without a status text
    // and nothing is sent.
    const auto settings = settingsToSave();
    if (!settings)
        return;
    const int module = forms().VETHForm->moduleNumber();
    if (!ask(writeSettings(module, *settings)).answered()) {
        StatusLabel->setText(text("Błąd zapisu", "Save error"));
        return;
    }
    // The limits are taken once the settings are written; a limit that is no number stops here.
    const auto alarms = alarmsToSave();
    if (!alarms)
        return;
    if (!ask(writeAlarms(module, *alarms)).answered()) {
        // The settings stay written; the number tells the two failures apart.
        StatusLabel->setText(text("Błąd zapisu 2", "Save error"));
        return;
    }
    // The main page's rows show the names just written.
    for (size_t c = 0; c < TwoChannels; ++c)
        forms().VETHForm->NameRowLabel[c]->setText(NameEdit[c]->text());
    StatusLabel->setText(savedText());
}

std::optional<TwoChannelSettings> TVETHSettingsForm::settingsToSave() {
    TwoChannelSettings s;
    // The count comes from the chosen item's text, 1 or 2.
    const auto count = integerValue(ChannelNumberBox->currentText());
    if (!count)
        return std::nullopt;
    s.channelCount = uint8_t(*count);
    for (size_t c = 0; c < TwoChannels; ++c)
        s.mode[c] = selectedCode(ChannelModeBox[c]);
    // These are the Polish captions that valueInRange puts into its message, one per channel.
    static const char* const temperatureFields[] = {"Temperatura kanału 1", "Temperatura kanału 2"};
    static const char* const hysteresisFields[] = {"Histereza kanału 1", "Histereza kanału 2"};
    // Both temperatures are checked before either hysteresis, and the first value refused stops
    // the build.
    for (size_t c = 0; c < TwoChannels; ++c) {
        const auto t = valueInRange(TempEdit[c], MinSetTemperature, MaxSetTemperature, temperatureFields[c]);
        if (!t)
            return std::nullopt;
        s.setTemperature[c] = *t;
    }
    for (size_t c = 0; c < TwoChannels; ++c) {
        const auto h = valueInRange(HistEdit[c], 0, MaxHysteresis, hysteresisFields[c]);
        if (!h)
            return std::nullopt;
        // The range check above keeps the value within 0 … 5, so the narrowing to uint8_t loses
        // nothing.
        s.hysteresis[c] = uint8_t(*h);
    }
    for (size_t c = 0; c < TwoChannels; ++c)
        s.name[c] = NameEdit[c]->text();
    return s;
}

std::optional<AlarmLimits> TVETHSettingsForm::alarmsToSave() {
    AlarmLimits a;
    // The limits get no range check beyond the three-character typing limit. Text that is not a
    // number in any of the four edits makes the whole record nothing.
    for (size_t i = 0; i < AlarmCount; ++i) {
        const auto limit = integerValue(AlarmEdit[i]->text());
        if (!limit)
            return std::nullopt;
        a.limit[i] = *limit;
        if (AlarmBox[i]->isChecked())
            a.enableBits |= uint8_t(1u << i);
        if (SMSBox[i]->isChecked())
            a.smsBits |= uint8_t(1u << i);
    }
    return a;
}

void TVETHSettingsForm::VELMControlButtonClick() {
    // The split page opens modally, so control returns here only after it closes.
    showModal(forms().VETHSplitForm);
}

} // namespace orvalis
