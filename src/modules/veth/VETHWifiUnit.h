#pragma once
// The settings page of the eight-channel thermostat: for the channel chosen in its list, the
// mode, set temperature, hysteresis, name and enable flag, read when the channel is chosen and
// written together by Save.

#include "VethSettingsFrames.h"
#include "app/page/Page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TVETHWSettingsForm : public Page {
    Q_OBJECT
public:
    explicit TVETHWSettingsForm(QWidget* parent = nullptr);

    QComboBox* ChannelNumberCB;
    QLabel* NameLabel;
    QLineEdit* NameEdit;
    QLabel* TempLabel;
    QComboBox* TempCB;
    QLabel* HistLabel;
    QComboBox* HistCB;
    QLabel* ModeLabel;
    QComboBox* ModeCB;
    QCheckBox* EnableBox;
    QPushButton* SaveButton;
    QLabel* StatusLabel;

    void FormShow() override;

    void ChannelNumberCBChange();
    void SaveButtonClick();

private:
    void setCaptions();
    void fillValueLists();
    void showChannel(const veth::WChannelSettings& settings);
    // The record and name to write, or nothing after the message of the first value refused.
    std::optional<veth::WChannelSettings> settingsToSave();
    std::optional<veth::WChannelName> nameToSave();
};

} // namespace orvalis
