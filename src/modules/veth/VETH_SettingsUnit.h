#pragma once
// The settings page of the two-channel thermostat: channel count, and per channel the mode, set
// temperature, hysteresis and name, with the alarm limits and their enable and SMS flags. It
// opens the split page, which reads its names and alarm boxes.

#include "VethSettingsFrames.h"
#include "app/page/Page.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TVETHSettingsForm : public Page {
    Q_OBJECT
public:
    explicit TVETHSettingsForm(QWidget* parent = nullptr);

    QLabel* ChannelNumberLabel;
    QComboBox* ChannelNumberBox;
    // Channel 1 and 2 at index 0 and 1: ChannelMode1Label, ChannelMode1Box, ChannelTemp1Label,
    // Temp1Edit, ChannelHist1Label, Hist1Edit, Ch1NameLabel, Name1Edit.
    std::array<QLabel*, veth::TwoChannels> ChannelModeLabel;
    std::array<QComboBox*, veth::TwoChannels> ChannelModeBox;
    std::array<QLabel*, veth::TwoChannels> ChannelTempLabel;
    std::array<QLineEdit*, veth::TwoChannels> TempEdit;
    std::array<QLabel*, veth::TwoChannels> ChannelHistLabel;
    std::array<QLineEdit*, veth::TwoChannels> HistEdit;
    std::array<QLabel*, veth::TwoChannels> ChNameLabel;
    std::array<QLineEdit*, veth::TwoChannels> NameEdit;
    QGroupBox* AlarmGB;
    QLabel* SMSLabel;
    // Indexed by veth::Alarm: CH1MaxBox, CH1MinBox, CH2MaxBox, CH2MinBox; CH1MaxEdit …;
    // SMS1MaxBox ….
    std::array<QCheckBox*, veth::AlarmCount> AlarmBox;
    std::array<QLineEdit*, veth::AlarmCount> AlarmEdit;
    std::array<QCheckBox*, veth::AlarmCount> SMSBox;
    QPushButton* VELMControlButton;
    QPushButton* ReadSettingsButton;
    QPushButton* WriteSettingsButton;
    QLabel* StatusLabel;

    void FormShow() override;
    void FormClose() override;

    void ReadSettingsButtonClick();
    void WriteSettingsButtonClick();
    void VELMControlButtonClick();

private:
    void buildChannelColumn(int c);
    void buildAlarmGroup();
    void showSettings(const veth::TwoChannelSettings& settings);
    void showAlarms(const veth::AlarmLimits& alarms);
    // The settings record from the controls, or nothing after the message of the first value
    // refused.
    std::optional<veth::TwoChannelSettings> settingsToSave();
    std::optional<veth::AlarmLimits> alarmsToSave();
};

} // namespace orvalis
