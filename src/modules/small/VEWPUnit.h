#pragma once
// The VEWP main page: identifies the sensor-bus collector, reads and sets how many sensors it
// polls, reads one sensor's temperature and humidity, and opens the sensor addressing, LAN and
// firmware pages. The page leaves the serial port open.

#include "SmallFrames.h"
#include "app/page/Page.h"
#include "app/page/UpDown.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TVEWPForm : public Page {
    Q_OBJECT
public:
    explicit TVEWPForm(QWidget* parent = nullptr);

    QPushButton* ConnectButton;
    QLabel* FWLabel;
    QPushButton* FirmwareButton;
    // Opens the LAN page addressed to 0x50; wired where the LAN page is registered.
    QPushButton* LANButton;
    QPushButton* AddrButton;
    QFrame* SensorNumberPanel;
    QLabel* SensorNumberLabel;
    QLineEdit* SensorNumberEdit;
    orvalis::UpDown* UpDown;
    QPushButton* ReadSensorNumberButton;
    QPushButton* SaveSensorNumberButton;
    QFrame* DataPanel;
    QLabel* SensorReadLabel;
    QComboBox* SensorCB;
    QPushButton* ReadDataButton;
    QLabel* DataLabel;

    void FormShow() override;

    void ConnectButtonClick();
    void ReadSensorNumberButtonClick();
    void SaveSensorNumberButtonClick();
    void UpDownClick(orvalis::UpDown::Button button);
    void ReadDataButtonClick();
    void AddrButtonClick();
    void FirmwareButtonClick();
    void LANButtonClick();

private:
    void buildControls();
    // Items "1" … `count`, none selected.
    void fillSensors(int count);
};

} // namespace orvalis
