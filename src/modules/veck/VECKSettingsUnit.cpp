/*
 * Runs the VECK settings page: one row per channel, each with a name edit, an enable box, an
 * editable offset list and its own Read and Save buttons bound to its row number. On each showing
 * the page refills the offset lists, enables the rows that suit the channel count, renews its
 * captions and then reads every row in use, one exchange per row. The module number and the
 * channel count always come from the VECK page, so that page's Connect must run first. Closing the
 * page asks the VECK page to read its status again.
 */
#include "VECKSettingsUnit.h"

#include "VECKUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "app/page/CtrlKeys.h"
#include "app/page/Messages.h"
#include "app/page/PageCaptions.h"
#include "app/page/SaveConfirmation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace veck;

namespace {

// Page geometry: column headers, then one row per channel.
constexpr int RowTop = 30;
constexpr int RowPitch = 30;

// Set on every showing: the page is not among the windows the language switch updates. The
// numbered buttons are captioned in a loop.
const CaptionRow Captions[] = {
    {"NameLabel", "Nazwa", "Name"},
    {"OffsetLabel", "Offset", "Offset"},
};

// Rows read on show and written by Ctrl+D: six, then eight, ten or sixteen by the channel count.
int rowsInUse(int channels) {
    // For example, 12 channels read 16 rows, 9 read 10, 7 read 8, and 4 still read 6.
    if (channels > 10)
        return 16;
    if (channels > 8)
        return 10;
    return channels > 6 ? 8 : 6;
}

// Rows left enabled: those of a six, eight or ten channel module; all for any other count.
int rowsEnabled(int channels) {
    // Seven channels therefore keep all rows enabled while eight are read, and twelve keep all
    // enabled while sixteen are read.
    return channels == 6 || channels == 8 || channels == 10 ? channels : MaxRows;
}

// The offset the box stands for: the chosen item, or the item the typed text equals; NoOffset
// for none.
uint8_t offsetIndexOf(const QComboBox* box) {
    // Only a case-sensitive exact match of the shown text counts, so typed text outside the list
    // saves NoOffset.
    const int index = box->findText(box->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return index < 0 ? NoOffset : uint8_t(index);
}

} // namespace

TVECKSettingsForm::TVECKSettingsForm(QWidget* parent) : Page("VECKSettingsForm", parent) {
    setWindowTitle(QStringLiteral("VECK Settings"));
    buildControls();
    // Ctrl+D anywhere on the page asks to write the default names.
    onCtrlKey(this, Qt::Key_D, [this] { DefaultNamesKeyDown(); });
    fitToVisible();
}

void TVECKSettingsForm::buildControls() {
    NameLabel = place(new QLabel(QStringLiteral("Name"), this), QStringLiteral("NameLabel"), {40, 8, 160, 18});
    NameLabel->setAlignment(Qt::AlignCenter);
    OffsetLabel = place(new QLabel(QStringLiteral("Offset"), this), QStringLiteral("OffsetLabel"), {234, 8, 70, 18});
    for (int i = 0; i < MaxRows; ++i) {
        const int k = i + 1;
        const int top = RowTop + i * RowPitch;
        lbl[i] = place(new QLabel(QStringLiteral("%1.").arg(k), this), numbered("lbl", k), {8, top + 3, 28, 20});
        NameEdit[i] = place(new QLineEdit(this), numbered("Name", k, "Edit"), {40, top, 160, 26});
        NameEdit[i]->setAlignment(Qt::AlignCenter);
        // This matches the 16-byte name field the module stores.
        setTypingLimit(NameEdit[i], 16);
        EnBox[i] = place(new QCheckBox(this), numbered("En", k, "Box"), {208, top + 3, 20, 20});
        OffsetCB[i] = place(new QComboBox(this), numbered("Offset", k, "CB"), {234, top, 70, 26});
        // Typing is allowed, but NoInsert stops typed text from being added, so item indexes stay
        // the offsets from offsetList.
        OffsetCB[i]->setEditable(true);
        OffsetCB[i]->setInsertPolicy(QComboBox::NoInsert);
        ReadButton[i] =
            place(new QPushButton(QStringLiteral("Read"), this), numbered("Read", k, "Button"), {312, top, 80, 26});
        SaveButton[i] =
            place(new QPushButton(QStringLiteral("Save"), this), numbered("Save", k, "Button"), {398, top, 80, 26});
        // k is captured by value, so each button acts on its own row.
        connect(ReadButton[i], &QPushButton::clicked, this, [this, k] { ReadButtonClick(k); });
        connect(SaveButton[i], &QPushButton::clicked, this, [this, k] { SaveButtonClick(k); });
    }
}

int TVECKSettingsForm::moduleNumber() const {
    return forms().VECKForm->moduleNumber();
}

int TVECKSettingsForm::channelCount() const {
    return forms().VECKForm->ChNum;
}

void TVECKSettingsForm::enableRows(int count) {
    for (int i = 0; i < MaxRows; ++i)
        for (QWidget* control :
             std::initializer_list<QWidget*>{NameEdit[i], EnBox[i], ReadButton[i], SaveButton[i], OffsetCB[i]})
            control->setEnabled(i < count);
}

void TVECKSettingsForm::FormShow() {
    const QStringList offsets = offsetList();
    for (int i = 0; i < MaxRows; ++i) {
        NameEdit[i]->clear();
        OffsetCB[i]->clear();
        OffsetCB[i]->addItems(offsets);
        // Index -1 shows no offset until a read fills it, so a row whose read fails stays blank.
        OffsetCB[i]->setCurrentIndex(-1);
    }
    // Rows a smaller module disabled before come back for a larger one.
    enableRows(rowsEnabled(channelCount()));
    applyPageCaptions(this, Captions);
    for (int i = 0; i < MaxRows; ++i) {
        ReadButton[i]->setText(text("Odczytaj", "Read"));
        SaveButton[i]->setText(text("Zapisz", "Save"));
    }
    fitToVisible();
    // Each row is a separate exchange; a failed row stays cleared while later rows are still read.
    for (int k = 1; k <= rowsInUse(channelCount()); ++k)
        ReadButtonClick(k);
}

void TVECKSettingsForm::FormClose() {
    forms().VECKForm->ReadStatusButtonClick();
}

void TVECKSettingsForm::ReadButtonClick(int k) {
    const HandlerScope scope = handler();
    const size_t i = size_t(k - 1);
    const auto record = askDecoded(readRecord(moduleNumber(), k - 1), decodeRecord);
    if (!record)
        return;
    setTextUncut(NameEdit[i], record->name);
    EnBox[i]->setChecked(record->enabled);
    // An index at or past OffsetCount leaves the list with no choice rather than picking a wrong
    // item.
    OffsetCB[i]->setCurrentIndex(record->offsetIndex < OffsetCount ? record->offsetIndex : -1);
}

void TVECKSettingsForm::SaveButtonClick(int k) {
    const HandlerScope scope = handler(HandlerScope::Close::SerialPortAndTcp);
    const size_t i = size_t(k - 1);
    const QString name = valueToSave(NameEdit[i]);
    const Reply reply =
        ask(writeRecord(moduleNumber(), k - 1, name, EnBox[i]->isChecked(), offsetIndexOf(OffsetCB[i])));
    // Any answer bytes count as saved; an empty reply shows the no-communication message.
    if (reply.anyBytes())
        showSaveConfirmation(NameEdit[i], name, savedText());
    else
        showNoCommunication();
}

void TVECKSettingsForm::DefaultNamesKeyDown() {
    if (!askYesNo(QStringLiteral("Default settings???"), QStringLiteral("Query")))
        return;
    // All 16 edits get names, but only the rows in use are saved below, so the rest show names the
    // module never received.
    for (int k = 1; k <= MaxRows; ++k)
        NameEdit[size_t(k - 1)]->setText(QStringLiteral("CH%1").arg(k));
    for (int k = 1; k <= rowsInUse(channelCount()); ++k)
        SaveButtonClick(k);
    // "Done" is shown whatever the individual saves reported.
    showMessage(QStringLiteral("Done"));
}

} // namespace orvalis
