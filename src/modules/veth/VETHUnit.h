#pragma once
// The VETH main page: identifies a thermostat, reads its channel names and shows, one row per
// channel, the measured and set temperature and the output state. It holds what the other VETH
// pages read: the module number of AddrCB and ChannelNumber.

#include "VethFrames.h"
#include "app/page/Page.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace orvalis {

class TVETHForm : public Page {
    Q_OBJECT
public:
    explicit TVETHForm(QWidget* parent = nullptr);

    QLabel* AddrLabel;
    QComboBox* AddrCB;
    QPushButton* FirmwareButton;
    QPushButton* ReadFWButton;
    QLabel* FWLabel;
    QPushButton* SettingsButton;
    QPushButton* GSMSettingsButton;
    QPushButton* ReadStatusButton;
    QLabel* NameLabel;
    QLabel* TempLabel;
    QLabel* SetTempLabel;
    QLabel* OutLabel;
    // Rows 1 … 8 at index 0 … 7: Name1Label, Temp1Label, SetTemp1Label, OUT1Label (rows 1 and 2)
    // or Out3Label … Out8Label.
    std::array<QLabel*, veth::MaxRows> NameRowLabel;
    std::array<QLabel*, veth::MaxRows> TempRowLabel;
    std::array<QLabel*, veth::MaxRows> SetTempRowLabel;
    std::array<QLabel*, veth::MaxRows> OutRowLabel;

    // The channel count of the last successful Connect: 2 or 8; 0 before.
    int ChannelNumber = 0;

    // The module number chosen in AddrCB, read each time a request is built.
    int moduleNumber() const;

    void FormShow() override;

    void AddrCBChange();
    void ReadFWButtonClick();
    void ReadStatusButtonClick();
    void SettingsButtonClick();
    void GSMSettingsButtonClick();
    void FirmwareButtonClick();

private:
    void buildControls();
    void hideChannelArea();
    void showChannelArea();
    // Connect's steps: the identification (false stops Connect) and the name rows.
    bool identify();
    void loadNames();
    void showChannel(int row, const veth::ChannelStatus& channel);
};

} // namespace orvalis
