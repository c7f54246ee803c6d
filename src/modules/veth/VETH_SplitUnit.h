#pragma once
// The split page of the two-channel thermostat: for each channel's maximum and minimum alarm, the
// relay module and channel the thermostat switches when the alarm occurs. Only the alarms enabled
// on the settings page can be bound.

#include "VethSettingsFrames.h"
#include "app/page/Page.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace orvalis {

class TVETHSplitForm : public Page {
    Q_OBJECT
public:
    explicit TVETHSplitForm(QWidget* parent = nullptr);

    QLabel* Channel1Label;
    QLabel* Channel2Label;
    QLabel* MaxLabel;
    QLabel* AlarmMinLabel;
    // Column heads of the maximum and the minimum block.
    QLabel* EnableMaxLablel;
    QLabel* EnableMinLabel;
    QLabel* AdrMaxLabel;
    QLabel* AdrMinLabel;
    QLabel* ChannelMaxLabel;
    QLabel* ChannelMinLabel;
    QLabel* MemoryMaxLabel;
    QLabel* MemoryMinLabel;
    // Indexed by veth::Alarm: Channel1MaxBox, Channel1MinBox, Channel2MaxBox, Channel2MinBox;
    // VELMMax1Box, VELMMin1Box, …; VELMMaxNumber1Box, …; MemoryMax1Box, ….
    std::array<QCheckBox*, veth::AlarmCount> EnableBox;
    std::array<QComboBox*, veth::AlarmCount> AddressBox;
    std::array<QComboBox*, veth::AlarmCount> NumberBox;
    std::array<QCheckBox*, veth::AlarmCount> MemoryBox;
    QPushButton* ReadButton;
    QPushButton* SaveButton;

    void FormShow() override;

    void ReadButtonClick();
    void SaveButtonClick();

private:
    void setCaptions();
};

} // namespace orvalis
