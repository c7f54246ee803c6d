#pragma once
// The VEAS main page: picks one of up to 17 alarm modules on the bus, identifies it, switches its
// alarm and outputs, reads its voltages and temperature, and opens its options, GSM, test mode
// and firmware pages, which address the module chosen here.

#include "VeasFrames.h"
#include "app/page/Page.h"

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace orvalis {

class TVEASForm : public Page {
    Q_OBJECT
public:
    explicit TVEASForm(QWidget* parent = nullptr);

    QLabel* AddrLabel;
    QComboBox* AddrCB;
    QPushButton* FirmwareButton;
    QPushButton* ConnectButton;
    QLabel* FWLabel;
    QPushButton* OptionsButton;
    QPushButton* GSM;
    QPushButton* AlarmONButton;
    QPushButton* AlarmOFFButton;
    QPushButton* TestModeButton;
    QGroupBox* OutputsGB;
    QPushButton* Out1ONButton;
    QPushButton* Out2ONButton;
    QPushButton* Out1OFFButton;
    QPushButton* Out2OFFButton;
    QGroupBox* AnalogGB;
    QLabel* VINLabel;
    QLabel* VBATLabel;
    QPushButton* ReadAnalogButton;
    QGroupBox* TempGB;
    QLabel* TempLabel;
    QPushButton* ReadTempButton;

    // The module number chosen in AddrCB; the sub-pages address the module by it too.
    int moduleNumber() const;

    void FormShow() override;
    void FormClose() override;

    void AddrCBSelect();
    void ConnectButtonClick();
    // Alarm ON and Alarm OFF share one handler, told apart by the button pressed.
    void AlarmONButtonClick(QPushButton* sender);
    // Output 1 and 2 share one handler per direction.
    void Out1ONButtonClick(QPushButton* sender);
    void Out1OFFButtonClick(QPushButton* sender);
    void ReadAnalogButtonClick();
    void ReadTempButtonClick();
    void OptionsButtonClick();
    void GSMClick();
    void TestModeButtonClick();
    void FirmwareButtonClick();

private:
    void buildControls();
    QGroupBox* buildOutputs();
    QGroupBox* buildAnalog();
    QGroupBox* buildTemperature();
    // Collapsed: the address row, Connect, Options, GSM, Firmware and the identification line;
    // expanded: also the alarm, output, analog and temperature controls.
    void setExpanded(bool expanded);
    void showConnectError();
    void switchOutput(QPushButton* sender, bool on);

    // What the collapsed page hides.
    std::vector<QWidget*> commandArea;
};

} // namespace orvalis
