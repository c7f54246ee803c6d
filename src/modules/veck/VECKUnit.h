#pragma once
// The VECK main page: identifies a temperature module, lists its named sensor channels with their
// temperatures, hides the rows of absent sensors, and opens the settings page, the add-on page
// and the firmware page. It holds what the settings page reads: the module number of AddrCB and
// ChNum.

#include "VeckFrames.h"
#include "app/page/Page.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace orvalis {

class TVECKForm : public Page {
    Q_OBJECT
public:
    explicit TVECKForm(QWidget* parent = nullptr);

    QLabel* AddrLabel;
    QComboBox* AddrCB;
    QPushButton* ReadFWButton;
    QLabel* FWLabel;
    QPushButton* FirmwareButton;
    QPushButton* SettingsButton;
    QPushButton* ReadStatusButton;
    // Captioned after the add-on kind; the WIFI and LAN pages it opens are wired with them.
    QPushButton* WifiButton;
    // Rows 1 … 16 at index 0 … 15: Num1, Name1Label, Temp1Label, …
    std::array<QLabel*, veck::MaxRows> Num;
    std::array<QLabel*, veck::MaxRows> NameLabel;
    std::array<QLabel*, veck::MaxRows> TempLabel;

    // The channel count the last successful Connect reported (any byte value); 0 before.
    int ChNum = 0;

    // The module number chosen in AddrCB, read each time a request is built.
    int moduleNumber() const;

    void FormShow() override;

    void ReadFWButtonClick();
    void ReadStatusButtonClick();
    void SettingsButtonClick();
    void FirmwareButtonClick();
    void WifiButtonClick();

private:
    void buildControls();
    // Hides every row and the command buttons, and clears the names.
    void TempComponentOFF();
    void showRows(int count);
    // Connect's steps.
    void showIdentity(const veck::Identity& identity);
    void loadNames();
    void showSensor(int row, const veck::Sensor& sensor);
};

} // namespace orvalis
