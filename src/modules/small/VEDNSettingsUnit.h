#pragma once
// The VEDN settings page: each of the two channels has a name and a power level; a channel's name
// is read back, its name and power level are written together. Nothing is read on show.

#include "SmallFrames.h"
#include "app/page/Page.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TVEDNSettingsForm : public Page {
    Q_OBJECT
public:
    explicit TVEDNSettingsForm(QWidget* parent = nullptr);

    // Channel 1 at index 0: Channel1, Name1Label, Name1Edit, SensorPowerLabel1, PercentCB1, …
    std::array<QGroupBox*, vedn::Channels> Channel;
    std::array<QLabel*, vedn::Channels> NameLabel;
    std::array<QLineEdit*, vedn::Channels> NameEdit;
    std::array<QLabel*, vedn::Channels> SensorPowerLabel;
    std::array<QComboBox*, vedn::Channels> PercentCB;
    std::array<QPushButton*, vedn::Channels> ReadButton;
    std::array<QPushButton*, vedn::Channels> SaveButton;

    void FormShow() override;

    // One handler for both channels, told apart by the button.
    void Read1ButtonClick(QPushButton* sender);
    void Save1ButtonClick(QPushButton* sender);
};

} // namespace orvalis
