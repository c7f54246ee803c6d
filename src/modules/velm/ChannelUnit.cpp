/*
 * Builds and drives the channel page. The constructor lays out the groups, and each show disables
 * and clears every control before enabling those of the channels the main page reports. It then
 * reads the module's mode and, depending on it, either the output and input configuration or the
 * blind times. Mode reads and saves switch between two fixed window sizes, and name saves copy the
 * written name to the main page's label and the output column's caption. The main page supplies
 * the module number, the channel count and the outputs mode throughout.
 */
#include "ChannelUnit.h"

#include "VELMUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/page/CharacterFilter.h"
#include "app/page/Controls.h"
#include "app/page/CtrlKeys.h"
#include "app/page/Messages.h"
#include "app/page/SaveConfirmation.h"
#include "app/page/WindowDrag.h"
#include "common/IntegerText.h"
#include "common/NameField.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvalis {

using namespace velm;

namespace {

// The two layouts of the page: relay mode shows the output and input groups below the top row,
// the blind modes only the top row.
constexpr QSize RelayLayoutSize(754, 839);
constexpr QSize BlindLayoutSize(754, 300);

// Row n of the names sits at NameTop + (n − 1)·NamePitch, so name 3 is at y = 78; blind b's times
// sit at TimeTop + (b − 1)·TimePitch, so blind 2 is at y = 72.
constexpr int NameTop = 22;
constexpr int NamePitch = 28;
constexpr int TimeTop = 42;
constexpr int TimePitch = 30;

QLineEdit* centredEdit(QWidget* parent, const QString& name, QRect geometry, int typingLimit) {
    auto* edit = place(new QLineEdit(parent), name, geometry);
    edit->setAlignment(Qt::AlignCenter);
    setTypingLimit(edit, typingLimit);
    return edit;
}

// The channels the show step enables: 1-2 from 2 channels, 3, 4, then 5-6, 7-8 in pairs, and 9.
int enabledChannels(int channelNumber) {
    // Picks the largest listed count not above the channel number, so 5 channels enable 4, 7
    // enable 6, 10 enable 9 and 1 enables none.
    for (int channels : {9, 8, 6, 4, 3, 2})
        if (channelNumber >= channels)
            return channels;
    return 0;
}

// Blinds whose time edits a read fills and a mode save enables: none below four channels.
int blindsWithTimes(int channelNumber) {
    // Reads and mode saves use this count, while a times Save uses blindCount itself.
    return channelNumber >= 4 ? blindCount(channelNumber) : 0;
}

} // namespace

TChannelForm::TChannelForm(QWidget* parent) : Page("ChannelForm", parent) {
    setWindowTitle(QStringLiteral("Channel options"));
    buildModeGroup();
    buildBlindTimesGroup();
    buildNamesGroup();
    buildOutputGroup();
    buildInputGroup();
    // The blind-times group is not among the drag handles.
    for (QWidget* group : {static_cast<QWidget*>(ModeGB), static_cast<QWidget*>(NamesGB),
                           static_cast<QWidget*>(OutConfiguregroupBox), static_cast<QWidget*>(InputGB)})
        dragWindowBy(group);
    onCtrlKey(this, Qt::Key_P, [this] { openAnalogParameters(); });
    onCtrlKey(this, Qt::Key_D, [this] { restoreFactoryDefaults(); });
    // The page starts at the relay size; the show and mode steps switch it later.
    setFixedSize(RelayLayoutSize);
}

void TChannelForm::buildModeGroup() {
    ModeGB = place(new QGroupBox(QStringLiteral("Mode"), this), QStringLiteral("ModeGB"), {8, 8, 210, 170});
    // The three mode buttons share ModeGB, so checking one unchecks the other two.
    IOModeRB = place(new QRadioButton(QStringLiteral("Relays outputs"), ModeGB), QStringLiteral("IOModeRB"),
                     {10, 24, 190, 22});
    Blinds1ModeRB = place(new QRadioButton(QStringLiteral("Blinds (1 switch)"), ModeGB),
                          QStringLiteral("Blinds1ModeRB"), {10, 50, 190, 22});
    Blinds2ModeRB = place(new QRadioButton(QStringLiteral("Blinds (2 switch)"), ModeGB),
                          QStringLiteral("Blinds2ModeRB"), {10, 76, 190, 22});
    ReadModeButton =
        place(new QPushButton(QStringLiteral("Read"), ModeGB), QStringLiteral("ReadModeButton"), {10, 120, 90, 28});
    SaveModeButton =
        place(new QPushButton(QStringLiteral("Save"), ModeGB), QStringLiteral("SaveModeButton"), {108, 120, 90, 28});
    connect(IOModeRB, &QRadioButton::clicked, this, &TChannelForm::IOModeRBClick);
    connect(Blinds1ModeRB, &QRadioButton::clicked, this, &TChannelForm::BlindsModeRBClick);
    connect(Blinds2ModeRB, &QRadioButton::clicked, this, &TChannelForm::BlindsModeRBClick);
    connect(ReadModeButton, &QPushButton::clicked, this, &TChannelForm::ReadModeButtonClick);
    connect(SaveModeButton, &QPushButton::clicked, this, &TChannelForm::SaveModeButtonClick);
}

void TChannelForm::buildBlindTimesGroup() {
    BLTimesGB =
        place(new QGroupBox(QStringLiteral("Blinds times"), this), QStringLiteral("BLTimesGB"), {226, 8, 240, 200});
    DownLabel = place(new QLabel(QStringLiteral("Down"), BLTimesGB), QStringLiteral("DownLabel"), {90, 20, 56, 18});
    UpLabel = place(new QLabel(QStringLiteral("Up"), BLTimesGB), QStringLiteral("UpLabel"), {160, 20, 56, 18});
    DownLabel->setAlignment(Qt::AlignCenter);
    UpLabel->setAlignment(Qt::AlignCenter);
    // The up-time edits keep the names they were given, the first one in capitals.
    static const char* const upNames[] = {"TIME1UPEdit", "Time2UPEdit", "Time3UPEdit", "Time4UPEdit"};
    for (int i = 0; i < MaxBlinds; ++i) {
        const int b = i + 1;
        const int top = TimeTop + i * TimePitch;
        BLNameLabel[i] = place(new QLabel(QStringLiteral("Blind %1").arg(b), BLTimesGB), numbered("BL", b, "NameLabel"),
                               {10, top + 3, 76, 18});
        // A typing limit of three digits allows at most 999 seconds per time.
        BLTimeEdit[i] = centredEdit(BLTimesGB, numbered("BLTime", b, "Edit"), {90, top, 56, 24}, 3);
        UPTimeEdit[i] = centredEdit(BLTimesGB, QString::fromLatin1(upNames[i]), {160, top, 56, 24}, 3);
        // Whole seconds: a sign would pass the down-time limit and go out as a huge time.
        keepOnlyCharacters(BLTimeEdit[i], isDigit);
        keepOnlyCharacters(UPTimeEdit[i], isDigit);
    }
    ReadBLTimesButton = place(new QPushButton(QStringLiteral("Read"), BLTimesGB), QStringLiteral("ReadBLTimesButton"),
                              {10, 164, 100, 28});
    SaveBLTimeButton = place(new QPushButton(QStringLiteral("Save"), BLTimesGB), QStringLiteral("SaveBLTimeButton"),
                             {120, 164, 100, 28});
    connect(ReadBLTimesButton, &QPushButton::clicked, this, &TChannelForm::ReadBLTimesButtonClick);
    connect(SaveBLTimeButton, &QPushButton::clicked, this, &TChannelForm::SaveBLTimeButtonClick);
}

void TChannelForm::buildNamesGroup() {
    NamesGB =
        place(new QGroupBox(QStringLiteral("Channel names"), this), QStringLiteral("NamesGB"), {474, 8, 272, 282});
    for (int i = 0; i < MaxRows; ++i) {
        const int k = i + 1;
        const int top = NameTop + i * NamePitch;
        NameEdit[i] = centredEdit(NamesGB, numbered("Name", k, "Edit"), {8, top, 124, 24}, NameFieldSize);
        ReadNameButton[i] = place(new QPushButton(QStringLiteral("Read"), NamesGB), numbered("ReadName", k, "Button"),
                                  {136, top, 62, 24});
        SaveNameButton[i] = place(new QPushButton(QStringLiteral("Save"), NamesGB), numbered("SaveName", k, "Button"),
                                  {202, top, 62, 24});
        // k is captured by value, so each row's buttons act on their own channel.
        connect(ReadNameButton[i], &QPushButton::clicked, this, [this, k] { ReadNameButtonClick(k); });
        connect(SaveNameButton[i], &QPushButton::clicked, this, [this, k] { SaveNameButtonClick(k); });
        // Enter saves the name; names are 7-bit ASCII, so other characters are neither typed nor
        // pasted.
        onEnterKey(NameEdit[i], [this, k] { SaveNameButtonClick(k); });
        keepOnlyCharacters(NameEdit[i], isSevenBit);
    }
}

void showNoModeSelected() {
    showMessage(languageText("Nie wybrano trybu pracy!!!", "No mode selected!!!"), Dialogs::Icon::Warning,
                QStringLiteral("Query"));
}

// Dereferences the main page without a check, so the main page must exist whenever the page works.
TVELMForm& TChannelForm::mainPage() {
    return *forms().VELMForm;
}

int TChannelForm::moduleNumber() {
    return mainPage().moduleNumber();
}

int TChannelForm::channelNumber() {
    return mainPage().ChannelNumber;
}

void TChannelForm::enableNameControls(int k, bool enabled) {
    const size_t i = size_t(k - 1);
    NameEdit[i]->setEnabled(enabled);
    ReadNameButton[i]->setEnabled(enabled);
    SaveNameButton[i]->setEnabled(enabled);
}

// Only enables, capped at MaxBlinds; disabling the other blinds is left to the show step.
void TChannelForm::enableBlindTimes(int blinds) {
    for (int i = 0; i < blinds && i < MaxBlinds; ++i) {
        BLTimeEdit[size_t(i)]->setEnabled(true);
        UPTimeEdit[size_t(i)]->setEnabled(true);
    }
}

void TChannelForm::showRelayLayout() {
    BLTimesGB->hide();
    OutConfiguregroupBox->show();
    InputGB->show();
    setFixedSize(RelayLayoutSize);
}

void TChannelForm::showBlindLayout() {
    BLTimesGB->show();
    OutConfiguregroupBox->hide();
    InputGB->hide();
    setFixedSize(BlindLayoutSize);
}

void TChannelForm::FormShow() {
    const HandlerScope scope = handler();
    for (QRadioButton* mode : {IOModeRB, Blinds1ModeRB, Blinds2ModeRB})
        setCheckedByCode(mode, false);
    // Every control is reset before any is enabled, so a channel count lower than on the last show
    // leaves no stale row enabled.
    resetOutputGroup();
    for (int i = 0; i < MaxRows; ++i) {
        NameEdit[i]->clear();
        enableNameControls(i + 1, false);
    }
    resetInputFlags();
    for (int i = 0; i < MaxBlinds; ++i)
        for (QLineEdit* edit : {BLTimeEdit[i], UPTimeEdit[i]}) {
            edit->setEnabled(false);
            edit->clear();
        }
    BLTimesGB->hide();
    rebuildInputBoxes();

    const int channels = channelNumber();
    const int enabled = enabledChannels(channels);
    for (int k = 1; k <= enabled; ++k) {
        const size_t i = size_t(k - 1);
        // The main page's label is "k. name".
        const QString name = mainPage().NameLabel[i]->text().mid(3);
        enableNameControls(k, true);
        enableOutputChannel(k);
        enableInputChannel(k, enabled);
        setTextUncut(NameEdit[i], name);
        OUTRB[i]->setTitle(name);
    }

    // In the blind modes only the first channel of each blind keeps a name.
    if (mainPage().OutputsMode != QLatin1String(LightsMode)) {
        // With 4 channels, 2 blinds get times, and names 3 … 8 are disabled with only names 3 and
        // 4 cleared. With 6, names 4 … 8 are disabled but not cleared. From 8, names 5 … 9 are
        // disabled and cleared. Other counts change nothing here.
        if (channels == 4) {
            enableBlindTimes(2);
            for (int k = 3; k <= 8; ++k)
                enableNameControls(k, false);
            NameEdit[2]->clear();
            NameEdit[3]->clear();
        } else if (channels == 6) {
            enableBlindTimes(3);
            for (int k = 4; k <= 8; ++k)
                enableNameControls(k, false);
        } else if (channels >= 8) {
            enableBlindTimes(4);
            for (int k = 5; k <= 9; ++k) {
                enableNameControls(k, false);
                NameEdit[size_t(k - 1)]->clear();
            }
        }
    }

    ModeGB->setEnabled(true);
    for (QWidget* control :
         std::initializer_list<QWidget*>{IOModeRB, Blinds1ModeRB, Blinds2ModeRB, ReadModeButton, SaveModeButton})
        control->setEnabled(true);
    // The mode read checks the matching button first, so this test follows the module. If the read
    // fails, no mode is checked and the blind times are read.
    ReadModeButtonClick();
    if (IOModeRB->isChecked()) {
        ReadOutModeButtonClick();
        ReadInputsButtonClick();
    } else {
        ReadBLTimesButtonClick();
    }
}

void TChannelForm::FormClose() {
    // The main page connects again: the mode, rows and names may have changed here.
    if (forms().VELMForm)
        mainPage().ReadFWButtonClick();
}

void TChannelForm::ReadModeButtonClick() {
    const HandlerScope scope = handler();
    const auto mode = askDecoded(modeRead(moduleNumber()), decodeMode);
    // The decoded mode byte is used as an index: 0 relay, 1 one-switch blinds, 2 two-switch
    // blinds.
    QRadioButton* const buttons[] = {IOModeRB, Blinds1ModeRB, Blinds2ModeRB};
    // Another byte is a mode this page does not know: it changes nothing.
    if (mode && *mode < std::size(buttons)) {
        // Checking a mode by code runs its click handler, which sets the name controls for it.
        for (QRadioButton* button : buttons)
            if (button != buttons[*mode])
                setCheckedByCode(button, false);
        setCheckedByCode(buttons[*mode], true);
        if (*mode == RelayOutputs)
            showRelayLayout();
        else
            showBlindLayout();
    }
    // Repaint before the next command holds the page again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TChannelForm::SaveModeButtonClick() {
    const HandlerScope scope = handler();
    const bool relay = IOModeRB->isChecked();
    // With no mode chosen (a mode read that failed) there is nothing to write: any byte sent
    // would switch the module to a mode the user never picked.
    if (!relay && !Blinds1ModeRB->isChecked() && !Blinds2ModeRB->isChecked()) {
        showNoModeSelected();
        return;
    }
    // For example, with Blinds (2 switch) checked, relay and Blinds1 are both false, so
    // BlindsTwoSwitches is sent.
    const uint8_t modeByte = relay ? RelayOutputs : Blinds1ModeRB->isChecked() ? BlindsOneSwitch : BlindsTwoSwitches;
    if (ask(modeWrite(moduleNumber(), modeByte)).answered()) {
        // The layout changes only when the module answers; an unanswered write keeps the page as
        // it was.
        if (relay) {
            showRelayLayout();
            ReadInputsButtonClick();
        } else {
            showBlindLayout();
            enableBlindTimes(blindsWithTimes(channelNumber()));
        }
    }
    // What the module now holds for the chosen mode, also when the write went unanswered.
    if (relay)
        ReadOutModeButtonClick();
    else
        ReadBLTimesButtonClick();
}

// Enables names up to the channel count and disables the rest: with 6 channels, names 1 … 6 are on
// and 7 … 9 are off.
void TChannelForm::IOModeRBClick() {
    const int channels = channelNumber();
    for (int k = 1; k <= MaxRows; ++k)
        enableNameControls(k, k <= channels);
}

// Names 1 and 2 are never touched here; for channel counts other than 4, 6 and 8, names 3 and 4
// also keep their state.
void TChannelForm::BlindsModeRBClick() {
    // One name per blind: the first channel of each pair.
    for (int k = 5; k <= MaxRows; ++k)
        enableNameControls(k, false);
    switch (channelNumber()) {
    case 8:
        enableNameControls(3, true);
        enableNameControls(4, true);
        break;
    case 6:
        enableNameControls(3, true);
        enableNameControls(4, false);
        break;
    case 4:
        enableNameControls(3, false);
        enableNameControls(4, false);
        break;
    default:
        break;
    }
}

void TChannelForm::ReadNameButtonClick(int k) {
    const HandlerScope scope = handler();
    // A failed or refused read leaves the edit unchanged.
    if (const auto name = askDecoded(channelPageNameRead(moduleNumber(), k), decodeChannelName))
        setTextUncut(NameEdit[size_t(k - 1)], *name);
}

void TChannelForm::SaveNameButtonClick(int k) {
    const HandlerScope scope = handler();
    const size_t i = size_t(k - 1);
    const Request request = channelNameWrite(moduleNumber(), k, valueToSave(NameEdit[i]));
    // An unanswered write leaves the main page's label and the column caption as they were.
    if (!ask(request).answered()) {
        showMessage(QStringLiteral("Error"));
        return;
    }
    // What the module now holds: the field as sent, up to its first zero.
    const QString written = decodeNameField(std::span(request.frame).subspan(4, NameFieldSize));
    mainPage().NameLabel[i]->setText(QStringLiteral("%1. ").arg(k) + written);
    OUTRB[i]->setTitle(written);
    showSaveConfirmation(NameEdit[i], written, savedText());
}

void TChannelForm::ReadBLTimesButtonClick() {
    const HandlerScope scope = handler();
    const auto times = askDecoded(blindTimesRead(moduleNumber()), decodeBlindTimes);
    if (!times)
        return;
    for (int i = 0; i < blindsWithTimes(channelNumber()); ++i) {
        // Integer division drops the fraction, so 30500 ms shows as 30.
        setTextUncut(BLTimeEdit[size_t(i)], QString::number(times->downMs[size_t(i)] / 1000));
        setTextUncut(UPTimeEdit[size_t(i)], QString::number(times->upMs[size_t(i)] / 1000));
    }
}

std::optional<BlindTimes> TChannelForm::blindTimesToSave() {
    auto milliseconds = [](const QLineEdit* edit) {
        const auto ms = secondsToMs(edit->text());
        if (!ms)
            showMessage(conversionMessage(edit->text()));
        return ms;
    };
    // All blinds the channel count has are validated here, including those below four channels
    // that a read does not fill.
    const size_t blinds = size_t(blindCount(channelNumber()));
    BlindTimes times;
    // The down times are checked first, blind by blind, as the message names the first one refused.
    for (size_t i = 0; i < blinds; ++i) {
        const auto ms = milliseconds(BLTimeEdit[i]);
        if (!ms)
            return std::nullopt;
        // The limit applies to the down time only; the up times are checked just for conversion.
        if (*ms >= DownSecondsLimit * 1000) {
            showMessage(QStringLiteral("Nieprawidłowa wartość w polu Roleta %1").arg(i + 1));
            return std::nullopt;
        }
        times.downMs[i] = *ms;
    }
    for (size_t i = 0; i < blinds; ++i) {
        const auto ms = milliseconds(UPTimeEdit[i]);
        if (!ms)
            return std::nullopt;
        times.upMs[i] = *ms;
    }
    return times;
}

void TChannelForm::SaveBLTimeButtonClick() {
    const HandlerScope scope = handler();
    if (const auto times = blindTimesToSave())
        ask(blindTimesWrite(moduleNumber(), channelNumber(), *times));
}

} // namespace orvalis
