/*
 * Builds and drives the page that binds each of the four alarms to a VELM address and channel,
 * with a memory flag. Its controls are indexed by alarm in the order of the split record and laid
 * out in two blocks, maximum and minimum, with one row per channel. On show it takes the channel
 * names and the alarm enable boxes from the two-channel settings page, enables the binding
 * controls to match, and reads the record. Save builds the record from the controls and writes it
 * to the module chosen on the VETH main page.
 */
#include "VETH_SplitUnit.h"

#include "VETHUnit.h"
#include "VETH_SettingsUnit.h"
#include "app/Forms.h"
#include "app/page/CodeList.h"
#include "app/page/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace veth;

namespace {

// Two blocks side by side, maximum then minimum; a row per channel, the names on the left.
constexpr int BlockLeft[2] = {140, 500};
// HeadTop is the row of column headings. Alarm rows start at RowTop, one RowPitch apart.
constexpr int HeadTop = 32;
constexpr int RowTop = 56;
constexpr int RowPitch = 32;
// Columns inside a block: enable, VELM address, VELM channel, memory.
constexpr int EnableX = 0;
constexpr int AddressX = 40;
constexpr int NumberX = 150;
constexpr int MemoryX = 270;

// The address lists show 0 to 15 and the channel lists show 1 to 8.
constexpr int VelmAddresses = 16;
constexpr int VelmChannels = 8;

struct AlarmNames {
    const char* enable;
    const char* address;
    const char* number;
    const char* memory;
};
constexpr AlarmNames Names[AlarmCount] = {
    {"Channel1MaxBox", "VELMMax1Box", "VELMMaxNumber1Box", "MemoryMax1Box"},
    {"Channel1MinBox", "VELMMin1Box", "VELMMinNumber1Box", "MemoryMin1Box"},
    {"Channel2MaxBox", "VELMMax2Box", "VELMMaxNumber2Box", "MemoryMax2Box"},
    {"Channel2MinBox", "VELMMin2Box", "VELMMinNumber2Box", "MemoryMin2Box"},
};

// Maximum alarms go to the left block (0) and minimum alarms to the right block (1).
int blockOf(size_t alarm) {
    return alarm == Channel1Max || alarm == Channel2Max ? 0 : 1;
}

// This relies on the alarm order: the alarms before Channel2Max are channel 1 alarms and go in row
// 0. For example, Channel2Min lands in block 1, row 1, with its left edge at 500 and its top at 56
// + 32 = 88.
int rowOf(size_t alarm) {
    return alarm < Channel2Max ? 0 : 1;
}

// The label is made with no text; setCaptions or FormShow fills it in.
QLabel* label(QWidget* parent, const char* name, QRect geometry) {
    return place(new QLabel(parent), QString::fromLatin1(name), geometry);
}

} // namespace

TVETHSplitForm::TVETHSplitForm(QWidget* parent) : Page("VETHSplitForm", parent) {
    // These channel-name labels stay empty until FormShow copies in the names.
    Channel1Label = label(this, "Channel1Label", {8, RowTop + 2, 128, 20});
    Channel2Label = label(this, "Channel2Label", {8, RowTop + RowPitch + 2, 128, 20});
    MaxLabel = label(this, "MaxLabel", {BlockLeft[0], 8, 200, 20});
    AlarmMinLabel = label(this, "AlarmMinLabel", {BlockLeft[1], 8, 200, 20});
    EnableMaxLablel = label(this, "EnableMaxLablel", {BlockLeft[0] + EnableX, HeadTop, 36, 18});
    EnableMinLabel = label(this, "EnableMinLabel", {BlockLeft[1] + EnableX, HeadTop, 36, 18});
    AdrMaxLabel = label(this, "AdrMaxLabel", {BlockLeft[0] + AddressX, HeadTop, 106, 18});
    AdrMinLabel = label(this, "AdrMinLabel", {BlockLeft[1] + AddressX, HeadTop, 106, 18});
    ChannelMaxLabel = label(this, "ChannelMaxLabel", {BlockLeft[0] + NumberX, HeadTop, 116, 18});
    ChannelMinLabel = label(this, "ChannelMinLabel", {BlockLeft[1] + NumberX, HeadTop, 116, 18});
    MemoryMaxLabel = label(this, "MemoryMaxLabel", {BlockLeft[0] + MemoryX, HeadTop, 40, 18});
    MemoryMinLabel = label(this, "MemoryMinLabel", {BlockLeft[1] + MemoryX, HeadTop, 40, 18});

    for (size_t i = 0; i < AlarmCount; ++i) {
        const int left = BlockLeft[blockOf(i)];
        const int top = RowTop + rowOf(i) * RowPitch;
        const AlarmNames& n = Names[i];
        EnableBox[i] = place(new QCheckBox(this), QString::fromLatin1(n.enable), {left + EnableX, top, 22, 24});
        AddressBox[i] = place(new QComboBox(this), QString::fromLatin1(n.address), {left + AddressX, top, 90, 24});
        for (int a = 0; a < VelmAddresses; ++a)
            AddressBox[i]->addItem(QString::number(a));
        NumberBox[i] = place(new QComboBox(this), QString::fromLatin1(n.number), {left + NumberX, top, 90, 24});
        for (int ch = 1; ch <= VelmChannels; ++ch)
            NumberBox[i]->addItem(QString::number(ch));
        MemoryBox[i] = place(new QCheckBox(this), QString::fromLatin1(n.memory), {left + MemoryX, top, 22, 24});
    }
    // The buttons go below the two alarm rows: 56 + 2·32 + 12 = 132.
    const int buttonTop = RowTop + 2 * RowPitch + 12;
    ReadButton = place(new QPushButton(this), QStringLiteral("ReadButton"), {BlockLeft[0], buttonTop, 110, 28});
    SaveButton = place(new QPushButton(this), QStringLiteral("SaveButton"), {BlockLeft[0] + 120, buttonTop, 110, 28});
    connect(ReadButton, &QPushButton::clicked, this, &TVETHSplitForm::ReadButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TVETHSplitForm::SaveButtonClick);
    // The captions are set again on each show, so they follow whatever language text chooses at
    // that moment.
    setCaptions();
    fitToVisible();
}

void TVETHSplitForm::setCaptions() {
    setWindowTitle(text("Powiązanie z VELM", "Affiliation with VELM"));
    MaxLabel->setText(QStringLiteral("Alarm MAX"));
    AlarmMinLabel->setText(QStringLiteral("Alarm MIN"));
    for (QLabel* head : {EnableMaxLablel, EnableMinLabel})
        head->setText(text("Wł", "En"));
    for (QLabel* head : {AdrMaxLabel, AdrMinLabel})
        head->setText(text("Adres VELM", "VELM Address"));
    for (QLabel* head : {ChannelMaxLabel, ChannelMinLabel})
        head->setText(text("Kanał VELM", "VELM Channel"));
    for (QLabel* head : {MemoryMaxLabel, MemoryMinLabel})
        head->setText(text("Pam", "Mem"));
    ReadButton->setText(text("Odczytaj", "Read"));
    SaveButton->setText(text("Zapisz", "Save"));
}

void TVETHSplitForm::FormShow() {
    setCaptions();
    const TVETHSettingsForm* settings = forms().VETHSettingsForm;
    // The names are the settings page's edits as they now stand, whether or not they have been
    // saved.
    Channel1Label->setText(settings->NameEdit[0]->text());
    Channel2Label->setText(settings->NameEdit[1]->text());
    // An alarm can be bound only when it is enabled on the settings page; the memory boxes stay
    // enabled whatever it says.
    for (size_t i = 0; i < AlarmCount; ++i) {
        // A disabled binding still keeps its state, and SaveButtonClick writes it like any other.
        const bool alarmEnabled = settings->AlarmBox[i]->isChecked();
        for (QWidget* control : {static_cast<QWidget*>(EnableBox[i]), static_cast<QWidget*>(AddressBox[i]),
                                 static_cast<QWidget*>(NumberBox[i])})
            control->setEnabled(alarmEnabled);
    }
    ReadButtonClick();
}

void TVETHSplitForm::ReadButtonClick() {
    const HandlerScope scope = handler();
    for (size_t i = 0; i < AlarmCount; ++i) {
        // Only the check boxes are reset, so after a failed read the combo boxes keep their
        // earlier selections.
        setCheckedByCode(EnableBox[i], false);
        setCheckedByCode(MemoryBox[i], false);
    }
    const auto split = askDecoded(readSplit(forms().VETHForm->moduleNumber()), decodeSplit);
    if (!split)
        return;
    for (size_t i = 0; i < AlarmCount; ++i) {
        // The decoded record is indexed by alarm, in the same order as the controls.
        const SplitBinding& b = (*split)[i];
        setCheckedByCode(EnableBox[i], b.enabled);
        selectCode(AddressBox[i], b.velmAddress);
        selectCode(NumberBox[i], b.velmChannel);
        setCheckedByCode(MemoryBox[i], b.memory);
    }
}

void TVETHSplitForm::SaveButtonClick() {
    const HandlerScope scope = handler();
    SplitRecord split;
    // Every alarm is written from its controls, whether they are enabled or not.
    for (size_t i = 0; i < AlarmCount; ++i)
        split[i] = SplitBinding{EnableBox[i]->isChecked(), selectedCode(AddressBox[i]), selectedCode(NumberBox[i]),
                                MemoryBox[i]->isChecked()};
    // The module's answer, if any, is not looked at: the page reports nothing.
    ask(writeSplit(forms().VETHForm->moduleNumber(), split));
}

} // namespace orvalis
