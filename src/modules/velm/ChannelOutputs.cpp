// The output configuration group of the VELM channel page: per output its kind (standard or
// impulse), the impulse time, and whether the module remembers the output's state and whether the
// output obeys an input's "all off". The whole group is one record on the wire.
#include "ChannelUnit.h"

#include "app/Dialogs.h"
#include "app/page/Controls.h"
#include "app/page/Messages.h"
#include "app/page/NumberEntry.h"
#include "app/page/SmallerText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvalis {

using namespace velm;

// Lays the group out as one column per channel, 80 pixels wide and starting at x = 8 + 80·i, so
// channel 3 (i = 2) starts at x = 168. Each channel's two kind buttons sit in their own small
// group box, which keeps Standard and Impulse exclusive within that column only.
void TChannelForm::buildOutputGroup() {
    OutConfiguregroupBox = place(new QGroupBox(QStringLiteral("Channel configuration"), this),
                                 QStringLiteral("OutConfiguregroupBox"), {8, 296, 738, 260});
    constexpr int Width = 80;
    for (size_t i = 0; i < MaxRows; ++i) {
        const int k = int(i) + 1;
        const int left = 8 + int(i) * Width;
        OUTRB[i] = place(new QGroupBox(numbered("OUT", k), OutConfiguregroupBox), numbered("OUT", k, "RB"),
                         {left, 20, 76, 70});
        OUTItem[i][0] =
            place(smallerText(new QRadioButton(QStringLiteral("Standard"), OUTRB[i])), QString(), {3, 20, 72, 20});
        OUTItem[i][1] =
            place(smallerText(new QRadioButton(QStringLiteral("Impulse"), OUTRB[i])), QString(), {3, 44, 72, 20});
        // Any text is typed; a Save refuses what is no whole number.
        TimeOutEdit[i] =
            place(new QLineEdit(OutConfiguregroupBox), numbered("TimeOut", k, "Edit"), {left + 4, 98, 68, 24});
        TimeOutEdit[i]->setAlignment(Qt::AlignCenter);
        MemBox[i] = place(smallerText(new QCheckBox(QStringLiteral("Memory"), OutConfiguregroupBox)),
                          numbered("Mem", k, "Box"), {left + 2, 130, 78, 20});
        AllOffBox[i] = place(smallerText(new QCheckBox(QStringLiteral("React OFF"), OutConfiguregroupBox)),
                             numbered("AllOff", k, "Box"), {left + 2, 156, 78, 20});
    }
    ReadOutModeButton = place(new QPushButton(QStringLiteral("Read"), OutConfiguregroupBox),
                              QStringLiteral("ReadOutModeButton"), {8, 220, 100, 28});
    SaveOutModeButton = place(new QPushButton(QStringLiteral("Save"), OutConfiguregroupBox),
                              QStringLiteral("SaveOutModeButton"), {116, 220, 100, 28});
    connect(ReadOutModeButton, &QPushButton::clicked, this, &TChannelForm::ReadOutModeButtonClick);
    connect(SaveOutModeButton, &QPushButton::clicked, this, &TChannelForm::SaveOutModeButtonClick);
}

// Clears and disables every channel's column and gives each box back its plain "OUT k" caption,
// because the show step later recaptions only the channels it enables with their names.
void TChannelForm::resetOutputGroup() {
    for (size_t i = 0; i < MaxRows; ++i) {
        TimeOutEdit[i]->clear();
        // Disabling the box also disables the two kind buttons inside it.
        OUTRB[i]->setEnabled(false);
        OUTRB[i]->setTitle(numbered("OUT", int(i) + 1));
        for (QWidget* control : std::initializer_list<QWidget*>{MemBox[i], AllOffBox[i], TimeOutEdit[i]})
            control->setEnabled(false);
    }
}

// k counts from 1, so channel 1 is index 0; the kind box is enabled together with its two buttons.
void TChannelForm::enableOutputChannel(int k) {
    const size_t i = size_t(k - 1);
    for (QWidget* control : std::initializer_list<QWidget*>{OUTRB[i], MemBox[i], AllOffBox[i], TimeOutEdit[i]})
        control->setEnabled(true);
}

// Fills only the first `outputs` columns; the rest keep what the reset left. An impulse flag
// checks item 1 and a clear one checks item 0.
void TChannelForm::fillOutputConfig(const OutputConfig& config, int outputs) {
    for (size_t i = 0; i < size_t(outputs); ++i) {
        setCheckedByCode(OUTItem[i][config.impulse[i] ? 1 : 0], true);
        setTextUncut(TimeOutEdit[i], QString::number(config.impulseTime[i]));
        setCheckedByCode(MemBox[i], config.memory[i]);
        setCheckedByCode(AllOffBox[i], config.reactOff[i]);
    }
}

void TChannelForm::ReadOutModeButtonClick() {
    const HandlerScope scope = handler();
    const int channels = channelNumber();
    // The request carries the channel count, and the same count bounds the decode and the fill
    // below.
    const Reply reply = ask(outputConfigRead(moduleNumber(), channels));
    // Bytes that stop before the record's end are no record: they count as no answer.
    if (!reply.answered()) {
        showMessage(QStringLiteral("Communication error"));
        return;
    }
    // A reply that the decoder refuses leaves the edits as they were and shows no message.
    if (const auto config = decodeOutputConfig(reply.bytes, channels))
        fillOutputConfig(*config, channels);
}

std::optional<OutputConfig> TChannelForm::outputConfigToSave() {
    // This emptiness check covers only the first four time edits, whatever the channel count; the
    // parse below covers the outputs the channel count writes.
    for (size_t i = 0; i < 4; ++i)
        if (TimeOutEdit[i]->text().isEmpty()) {
            showMessage(QStringLiteral("Nieprawidłowe dane"));
            return std::nullopt;
        }
    // Entries past the written outputs keep OutputConfig's own initial values.
    OutputConfig config;
    for (size_t i = 0; i < size_t(writtenOutputs(channelNumber())); ++i) {
        // The first time edit that is not a whole number stops the whole record, so nothing is
        // sent.
        const auto time = exactIntegerValue(TimeOutEdit[i]->text());
        if (!time)
            return std::nullopt;
        config.impulse[i] = OUTItem[i][1]->isChecked();
        config.impulseTime[i] = *time;
        config.memory[i] = MemBox[i]->isChecked();
        config.reactOff[i] = AllOffBox[i]->isChecked();
    }
    return config;
}

void TChannelForm::SaveOutModeButtonClick() {
    const HandlerScope scope = handler();
    const auto config = outputConfigToSave();
    // A refused edit sends nothing and shows no further message; only a write that goes unanswered
    // reports lost communication.
    if (config && !ask(outputConfigWrite(moduleNumber(), channelNumber(), *config)).answered())
        showNoCommunication();
}

} // namespace orvalis
