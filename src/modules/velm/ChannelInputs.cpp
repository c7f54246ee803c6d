// The input configuration group of the VELM channel page: for each input a row of action boxes
// (what an event on the input does to each output), its four flags (inverted, all off, bistable,
// copy to output) and its two SMS flags. The module keeps a row per input, the SMS flags of all
// inputs in one record and the four flags of all inputs in another.
#include "ChannelUnit.h"

#include "app/page/Controls.h"
#include "app/page/SmallerText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace orvalis {

using namespace velm;

namespace {

constexpr int SmsInputs = 8;
constexpr int RowTop = 36;
constexpr int RowPitch = 22;
constexpr int BoxLeft = 68;
constexpr int BoxPitch = 50;
constexpr int FlagLeft = 520;
constexpr int FlagPitch = 22;
constexpr int SmsWidth = 62;

// Rows the read asks for: 1-4, 5-6 from 5 channels, 7-8 only from 8, 9 from 9.
int rowsRead(int channelNumber) {
    // For example, 7 channels read rows 1 … 6, 8 channels read 1 … 8 and 3 channels read 1 … 4.
    return channelNumber >= 9 ? 9 : channelNumber >= 8 ? 8 : channelNumber >= 5 ? 6 : 4;
}

// Bit i of `mask` for each box.
template <size_t N> uint8_t maskOf(const std::array<QCheckBox*, N>& boxes) {
    // Boxes past the eighth are ignored because the mask holds eight bits; box 3 checked alone
    // gives 0x04.
    uint8_t mask = 0;
    for (size_t i = 0; i < N && i < 8; ++i)
        if (boxes[i]->isChecked())
            mask |= uint8_t(1u << i);
    return mask;
}

} // namespace

void TChannelForm::buildInputGroup() {
    InputGB = place(new QGroupBox(QStringLiteral("Inputs"), this), QStringLiteral("InputGB"), {8, 560, 738, 272});
    // One header per output, placed at the same left positions as the boxes of every row so that
    // each column lines up under its header.
    for (size_t j = 0; j < MaxRows; ++j) {
        OutLab[j] = place(new QLabel(numbered("OUT ", int(j) + 1), InputGB), numbered("Out", int(j) + 1, "Lab"),
                          {BoxLeft + int(j) * BoxPitch, 18, BoxPitch - 2, 16});
        OutLab[j]->setAlignment(Qt::AlignCenter);
    }
    const char* const flagHeaders[] = {"INV", "OFF", "BIS", "CP"};
    for (int c = 0; c < 4; ++c)
        place(new QLabel(QString::fromLatin1(flagHeaders[c]), InputGB), QString(),
              {FlagLeft + c * FlagPitch - 2, 18, FlagPitch, 16})
            ->setAlignment(Qt::AlignCenter);
    // Every row up to MaxRows is built whatever the module's channel count; rows are switched on
    // only later, by enableInputChannel.
    for (int i = 1; i <= MaxRows; ++i)
        buildInputRow(i);

    // The four buttons share one line at the bottom of the group, 96 pixels apart.
    auto button = [this](const char* caption, const char* name, int left) {
        return place(new QPushButton(QString::fromLatin1(caption), InputGB), QString::fromLatin1(name),
                     {left, 238, 90, 26});
    };
    ReadInputsButton = button("Read", "ReadInputsButton", 8);
    SaveInputsButton = button("Save", "SaveInputsButton", 104);
    DefaultInputButton = button("Default", "DefaultInputButton", 200);
    DefineSMSButton = button("SMS", "DefineSMSButton", 296);
    connect(ReadInputsButton, &QPushButton::clicked, this, &TChannelForm::ReadInputsButtonClick);
    connect(SaveInputsButton, &QPushButton::clicked, this, &TChannelForm::SaveInputsButtonClick);
    connect(DefaultInputButton, &QPushButton::clicked, this, &TChannelForm::DefaultInputButtonClick);
    connect(DefineSMSButton, &QPushButton::clicked, this, &TChannelForm::DefineSMSButtonClick);
}

void TChannelForm::buildInputRow(int i) {
    // Rows are spaced 22 pixels apart from 36, so row 1 sits at 36 and row 9 at 212.
    const size_t r = size_t(i - 1);
    const int top = RowTop + (i - 1) * RowPitch;
    InputLabel[r] =
        place(new QLabel(QStringLiteral("Input %1:").arg(i), InputGB), numbered("Input", i, "Label"), {6, top, 62, 20});
    for (size_t j = 0; j < MaxRows; ++j)
        InputOutCB[r][j] =
            place(smallerText(new QComboBox(InputGB)), numbered("Input", i, "Out") + QString::number(j + 1) + "CB",
                  {BoxLeft + int(j) * BoxPitch, top, BoxPitch - 2, 20});
    auto flag = [&](const char* prefix, const char* suffix, int column) {
        return place(new QCheckBox(InputGB), numbered(prefix, i, suffix),
                     {FlagLeft + column * FlagPitch, top, FlagPitch - 4, 20});
    };
    NegBox[r] = flag("Neg", "Box", 0);
    OFFBox[r] = flag("OFF", "Box", 1);
    BISBox[r] = flag("BIS", "Box", 2);
    CopyBox[r] = flag("Copy", "Box", 3);
    // The 1-based input number is captured, so each copy box reruns the copy rule for its own row
    // only.
    connect(CopyBox[r], &QCheckBox::clicked, this, [this, i] { CopyBoxClick(i); });
    // Only the first eight inputs get SMS boxes; every use of SendSMS and SendOFFSMS in this file
    // stops at the eighth.
    if (i <= SmsInputs) {
        const int smsLeft = FlagLeft + 4 * FlagPitch;
        SendSMS[r] = place(smallerText(new QCheckBox(QStringLiteral("SMS ON"), InputGB)), numbered("Send", i, "SMS"),
                           {smsLeft, top, SmsWidth, 20});
        SendOFFSMS[r] = place(smallerText(new QCheckBox(QStringLiteral("SMS OFF"), InputGB)), numbered("SendOFFSMS", i),
                              {smsLeft + SmsWidth, top, SmsWidth + 6, 20});
    }
}

void TChannelForm::resetInputFlags() {
    for (size_t r = 0; r < MaxRows; ++r) {
        // The boxes are only disabled, not cleared: their checked states stay until a read or
        // Default sets them.
        for (QCheckBox* box : {NegBox[r], OFFBox[r], BISBox[r], CopyBox[r]})
            box->setEnabled(false);
        if (r < SmsInputs) {
            SendSMS[r]->setEnabled(false);
            SendOFFSMS[r]->setEnabled(false);
        }
    }
}

void TChannelForm::rebuildInputBoxes() {
    // inputRow sends the index of the chosen item, so the order of these items is the order of the
    // codes a row carries.
    const QStringList actions = {QStringLiteral("OFF"), text("Przeł", "Tog"), text("Zał", "Ena"), text("Wył", "Dis")};
    for (size_t i = 0; i < MaxRows; ++i) {
        InputLabel[i]->setEnabled(false);
        OutLab[i]->setText(numbered("OUT ", int(i) + 1));
        if (i < SmsInputs) {
            SendSMS[i]->setText(QStringLiteral("SMS ON"));
            SendOFFSMS[i]->setText(QStringLiteral("SMS OFF"));
        }
        for (size_t j = 0; j < MaxRows; ++j) {
            QComboBox* box = InputOutCB[i][j];
            box->clear();
            box->setEnabled(false);
            box->addItems(actions);
            // The direct-follow codes exist only for the input's own output.
            if (i == j)
                box->addItems({QStringLiteral("S_NC"), QStringLiteral("S_NO")});
            // Index -1 leaves the box blank, and inputRow returns it as -1 until a read or Default
            // picks an item.
            box->setCurrentIndex(-1);
        }
    }
}

void TChannelForm::enableInputChannel(int k, int enabledChannels) {
    const size_t r = size_t(k - 1);
    // The label and the four flags of row k are enabled, but its action boxes only up to
    // enabledChannels, so outputs the module lacks stay disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{InputLabel[r], NegBox[r], OFFBox[r], BISBox[r], CopyBox[r]})
        control->setEnabled(true);
    if (r < SmsInputs) {
        SendSMS[r]->setEnabled(true);
        SendOFFSMS[r]->setEnabled(true);
    }
    for (size_t j = 0; j < size_t(enabledChannels); ++j)
        InputOutCB[r][j]->setEnabled(true);
}

// Takes the 1-based input number. With the copy flag off, outputs 1 … presentChannels stay
// editable; with it on, the whole row of action boxes is disabled.
void TChannelForm::CopyBoxClick(int i) {
    const size_t r = size_t(i - 1);
    // An input copied to its output drives it directly: its actions do not apply.
    const size_t enabled = CopyBox[r]->isChecked() ? 0 : size_t(presentChannels(channelNumber()));
    for (size_t j = 0; j < MaxRows; ++j)
        InputOutCB[r][j]->setEnabled(j < enabled);
}

void TChannelForm::ReadInputsButtonClick() {
    const HandlerScope scope = handler();
    const int channels = channelNumber();
    // The SMS boxes are cleared first, so that if the SMS read fails none stay checked from an
    // earlier module.
    for (size_t r = 0; r < SmsInputs; ++r) {
        setCheckedByCode(SendSMS[r], false);
        setCheckedByCode(SendOFFSMS[r], false);
    }
    for (int i = 1; i <= rowsRead(channels); ++i) {
        // The row decoder needs the row number and the channel count, so a lambda binds them for
        // askDecoded.
        const auto row = askDecoded(inputRowRead(moduleNumber(), i, channels),
                                    [&](std::span<const uint8_t> bytes) { return decodeInputRow(bytes, i, channels); });
        // A row that fails is skipped, and the remaining rows are still read.
        if (!row)
            continue;
        for (size_t j = 0; j < MaxRows; ++j)
            if ((*row)[j] >= 0)
                InputOutCB[size_t(i - 1)][j]->setCurrentIndex((*row)[j]);
    }
    const int present = presentChannels(channels);
    {
        // Bit r of each mask is input r + 1; only the present inputs, at most eight, are set.
        if (const auto sms = askDecoded(smsFlagsRead(moduleNumber()), decodeSmsFlags))
            for (size_t r = 0; r < size_t(std::min(present, SmsInputs)); ++r) {
                setCheckedByCode(SendSMS[r], sms->on >> r & 1);
                setCheckedByCode(SendOFFSMS[r], sms->off >> r & 1);
            }
    }
    {
        const Reply reply = ask(inputFlagsRead(moduleNumber(), channels));
        // The flags are decoded only when the reply was answered; otherwise every flag box keeps
        // its state.
        if (const auto flags = reply.answered() ? decodeInputFlags(reply.bytes, channels) : std::nullopt)
            for (size_t r = 0; r < size_t(present); ++r) {
                setCheckedByCode(NegBox[r], flags->inverted[r]);
                setCheckedByCode(OFFBox[r], flags->allOff[r]);
                setCheckedByCode(BISBox[r], flags->bistable[r]);
                // Changing a copy flag runs the copy rule, as a click does.
                setCheckedByCode(CopyBox[r], flags->copy[r]);
            }
    }
    // Rerunning the copy rule for every present input makes each row's action boxes match its copy
    // flag, including when the flags read failed.
    for (int i = 1; i <= present; ++i)
        CopyBoxClick(i);
}

// Takes the 1-based input number and returns each box's current index in output order, with -1 for
// a blank box.
InputRow TChannelForm::inputRow(int i) const {
    InputRow row;
    for (size_t j = 0; j < MaxRows; ++j)
        row[j] = InputOutCB[size_t(i - 1)][j]->currentIndex();
    return row;
}

InputFlags TChannelForm::inputFlags() const {
    // All MaxRows rows are collected; inputFlagsWrite also receives the channel count.
    InputFlags flags;
    for (size_t r = 0; r < MaxRows; ++r) {
        flags.inverted[r] = NegBox[r]->isChecked();
        flags.allOff[r] = OFFBox[r]->isChecked();
        flags.bistable[r] = BISBox[r]->isChecked();
        flags.copy[r] = CopyBox[r]->isChecked();
    }
    return flags;
}

void TChannelForm::SaveInputsButtonClick() {
    const HandlerScope scope = handler();
    // No second write can start while this one waits for the module.
    SaveInputsButton->setEnabled(false);
    ReadInputsButton->setEnabled(false);
    const int channels = channelNumber();
    // All eight rows go out whatever the module's count: an input it lacks is sent as no action.
    for (int i = 1; i <= 8; ++i)
        ask(inputRowWrite(moduleNumber(), i, channels, inputRow(i)));
    // Row 9 goes out only to modules with at least 9 channels.
    if (channels >= 9)
        ask(inputRowWrite(moduleNumber(), 9, channels, inputRow(9)));
    // Both SMS masks go out in one write, bit r standing for input r + 1.
    ask(smsFlagsWrite(moduleNumber(), {maskOf(SendSMS), maskOf(SendOFFSMS)}));
    ask(inputFlagsWrite(moduleNumber(), channels, inputFlags()));
    // The buttons come back once every write has been asked; the answers are not examined.
    SaveInputsButton->setEnabled(true);
    ReadInputsButton->setEnabled(true);
}

void TChannelForm::DefaultInputButtonClick() {
    // Default fills only the square of present inputs and outputs: input i gets Toggle on its own
    // output and NoAction on the others. Every row's flags and SMS boxes are cleared, and nothing
    // is sent until Save.
    const size_t present = size_t(presentChannels(channelNumber()));
    for (size_t i = 0; i < present; ++i)
        for (size_t j = 0; j < present; ++j)
            InputOutCB[i][j]->setCurrentIndex(i == j ? Toggle : NoAction);
    for (size_t r = 0; r < MaxRows; ++r) {
        for (QCheckBox* box : {NegBox[r], OFFBox[r], BISBox[r], CopyBox[r]})
            setCheckedByCode(box, false);
        if (r < SmsInputs) {
            setCheckedByCode(SendSMS[r], false);
            setCheckedByCode(SendOFFSMS[r], false);
        }
    }
}

} // namespace orvalis
