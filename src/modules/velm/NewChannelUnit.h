#pragma once
// The channel page of VELM modules that report ten or more channels: it picks one of nine
// channels and reads and writes the module's output mode. Its name and input controls carry no
// command: these modules define none for them.

#include "app/page/Page.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvalis {

class TNewChannelForm : public Page {
    Q_OBJECT
public:
    static constexpr int Channels = 9;

    explicit TNewChannelForm(QWidget* parent = nullptr);

    // Channel1Button … Channel9Button.
    std::array<QPushButton*, Channels> ChannelButton;
    QLabel* ChannelNameLabel;
    QLineEdit* NameEdit;
    QPushButton* SaveChannelButton;
    QPushButton* ReadChannelButton;
    QGroupBox* InputGB;
    QCheckBox* InvChkBox;
    QCheckBox* BisChkBox;
    QCheckBox* AllOFFChkBox;
    QCheckBox* CopyStateChkBox;
    QGroupBox* OutputGB;
    QGroupBox* DeviceGB;
    QRadioButton* RelayModeRB;
    QRadioButton* Roller1ModeRB;
    QRadioButton* Roller2ModeRB;
    QPushButton* ReadDeviceButton;
    QPushButton* SaveDeviceButton;

    // The selected channel 1 … 9, or -1 when none is.
    int SelectedChannel = -1;

    void FormShow() override;
    // Channel k = 1 … 9.
    void ChannelButtonClick(int k);
    void ReadChannelButtonClick();
    void ReadDeviceButtonClick();
    void SaveDeviceButtonClick();

private:
    void buildChannelRow();
    void buildDeviceGroup();
    void setCaptions();
};

} // namespace orvalis
