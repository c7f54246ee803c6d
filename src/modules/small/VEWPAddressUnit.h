#pragma once
// The VEWP sensor addressing page: puts the module into addressing mode, gives the one sensor on
// the bus a new address and waits for the sensor's confirmation, which comes with no request.
// Closing the page leaves the module in the mode it is in.

#include "app/page/Page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace orvalis {

class TVEWPAddressForm : public Page {
    Q_OBJECT
public:
    explicit TVEWPAddressForm(QWidget* parent = nullptr);

    QLabel* InfoLabel;
    QPushButton* AddressModeButton;
    QPushButton* NormalModeButton;
    QGroupBox* AddrGB;
    QLabel* ActualAddrLabel;
    QComboBox* ActualAddrCB;
    QLabel* DestAddrLabel;
    QComboBox* DestAddrCB;
    QPushButton* ChangeButton;
    QLabel* StatusLabel;

    void FormShow() override;

    void AddressModeButtonClick();
    void NormalModeButtonClick();
    void ChangeButtonClick();

private:
    void setMode(bool addressing);
};

} // namespace orvalis
