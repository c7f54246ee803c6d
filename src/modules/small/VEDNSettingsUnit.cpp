/*
 * Builds the VEDN settings page as one group box per channel, each with a name edit, a power-level
 * combo box and Read and Save buttons, all kept in arrays indexed from 0. Both Read buttons share
 * one handler and both Save buttons another, and channelOf finds the channel from the clicked
 * button's index in its array. Showing the page empties the names and refills each combo box with
 * items 1% … PowerLevels%, with none selected.
 */
#include "VEDNSettingsUnit.h"

#include "app/Dialogs.h"
#include "app/page/Controls.h"
#include "app/page/PageCaptions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace orvalis {

using namespace vedn;

namespace {

const CaptionRow captions[] = {
    {"", "VEDN Settings", "VEDN Settings"},
    {"Channel1", "Kanał 1", "Channel 1"},
    {"Channel2", "Kanał 2", "Channel 2"},
    {"Name1Label", "Nazwa", "Name"},
    {"Name2Label", "Nazwa", "Name"},
    {"SensorPowerLabel1", "Moc z sensora", "Power from sensor"},
    {"SensorPowerLabel2", "Moc z sensora", "Power from sensor"},
    {"Read1Button", "Odczytaj", "Read"},
    {"Read2Button", "Odczytaj", "Read"},
    {"Save1Button", "Zapisz", "Save"},
    {"Save2Button", "Zapisz", "Save"},
};

// The index of `sender` in `buttons`: the channel the button belongs to.
int channelOf(const std::array<QPushButton*, Channels>& buttons, QPushButton* sender) {
    // If sender is not in the array, the result equals Channels, one past the last index. The
    // handlers only ever pass buttons taken from these arrays.
    return int(std::find(buttons.begin(), buttons.end(), sender) - buttons.begin());
}

} // namespace

TVEDNSettingsForm::TVEDNSettingsForm(QWidget* parent) : Page("VEDNSettingsForm", parent) {
    for (int i = 0; i < Channels; ++i) {
        // k is the 1-based number used in the widget names: i = 1 gives Channel2, Name2Label and
        // Read2Button.
        const int k = i + 1;
        // The groups sit side by side at x = 12 + 262·i, so the group for i = 1 starts at 274.
        QGroupBox* group = place(new QGroupBox(this), numbered("Channel", k), {12 + i * 262, 12, 250, 150});
        Channel[i] = group;
        NameLabel[i] = place(new QLabel(group), numbered("Name", k, "Label"), {12, 26, 110, 20});
        NameEdit[i] = place(new QLineEdit(group), numbered("Name", k, "Edit"), {12, 46, 226, 24});
        SensorPowerLabel[i] = place(new QLabel(group), numbered("SensorPowerLabel", k), {12, 78, 130, 20});
        PercentCB[i] = place(new QComboBox(group), numbered("PercentCB", k), {150, 76, 88, 24});
        ReadButton[i] = place(new QPushButton(group), numbered("Read", k, "Button"), {12, 110, 110, 28});
        SaveButton[i] = place(new QPushButton(group), numbered("Save", k, "Button"), {128, 110, 110, 28});
        // Each lambda captures i and passes the stored button, so the shared handler can recover
        // the channel from it.
        connect(ReadButton[i], &QPushButton::clicked, this, [this, i] { Read1ButtonClick(ReadButton[i]); });
        connect(SaveButton[i], &QPushButton::clicked, this, [this, i] { Save1ButtonClick(SaveButton[i]); });
    }
    // The caption rows name widgets by their object names, so they are applied only once every
    // widget has been placed and named.
    applyPageCaptions(this, captions);
    fitToVisible();
}

void TVEDNSettingsForm::FormShow() {
    for (int i = 0; i < Channels; ++i) {
        NameEdit[i]->clear();
        PercentCB[i]->clear();
        // The items are rebuilt on every show. Item index n - 1 stands for n%, and that index is
        // what Save sends.
        for (int percent = 1; percent <= PowerLevels; ++percent)
            PercentCB[i]->addItem(QStringLiteral("%1%").arg(percent));
        PercentCB[i]->setCurrentIndex(-1);
    }
    applyPageCaptions(this, captions);
}

void TVEDNSettingsForm::Read1ButtonClick(QPushButton* sender) {
    const int channel = channelOf(ReadButton, sender);
    // The scope lives until the method returns, so it covers the whole exchange.
    const HandlerScope scope = handler();
    // Only a reply that decodes sets the name. With no reply or a bad one, the edit keeps its
    // text.
    if (const auto name = askDecoded(readChannelName(channel), decodeChannelName))
        NameEdit[size_t(channel)]->setText(*name);
}

void TVEDNSettingsForm::Save1ButtonClick(QPushButton* sender) {
    const size_t channel = size_t(channelOf(SaveButton, sender));
    const HandlerScope scope = handler();
    // The name and the power level go out in one write. The combo box index is sent as it is, so 0
    // means 1% and -1 means no level chosen.
    const Reply reply = ask(writeChannel(int(channel), NameEdit[channel]->text(), PercentCB[channel]->currentIndex()));
    // Only a missing answer brings up the message; the contents of the reply are not checked.
    if (!reply.answered())
        showMessage(QStringLiteral("Error"));
}

} // namespace orvalis
