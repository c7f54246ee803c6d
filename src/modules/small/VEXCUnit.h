#pragma once
// The VEXC page: the output switched by the energy market price. Reads the RCE the module knows,
// reads and writes the switching settings, puts the module into its test mode and back, and
// opens the firmware page. Every command closes the serial port.

#include "SmallFrames.h"
#include "app/page/Page.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvalis {

class TVEXCForm : public Page {
    Q_OBJECT
public:
    explicit TVEXCForm(QWidget* parent = nullptr);

    QPushButton* ReadRCEButton;
    QLabel* RCELabel;
    QGroupBox* SettingsBox;
    QLabel* InterwalLabel;
    QLineEdit* TimeEdit;
    QLabel* PriceLabel;
    QLineEdit* PriceEdit;
    QLabel* RelayLabel;
    QRadioButton* RB_MorePrice;
    QRadioButton* RB_LowPrice;
    QCheckBox* ErrOnModeBox;
    QCheckBox* ErrOffModeBox;
    QPushButton* ReadButton;
    QPushButton* SaveButton;
    QPushButton* TestButton;
    QPushButton* NormalButton;
    QPushButton* FirmwareButton;

    void FormShow() override;

    void ReadRCEButtonClick();
    void ReadButtonClick();
    void SaveButtonClick();
    // Test mode and Normal mode, told apart by the button.
    void TestButtonClick(QPushButton* sender);
    void ErrOnModeBoxClick();
    void ErrOffModeBoxClick();
    void FirmwareButtonClick();

private:
    void buildControls();
    // The typed interval in minutes, 0 shown and taken as 1; none (after a message) when it is
    // not a whole number or its milliseconds would not fit the module's field.
    std::optional<uint32_t> typedInterval();
    std::optional<int32_t> typedPrice();
    // 0 or 1 as the rule's radio button or check box says; none when neither is checked.
    std::optional<uint8_t> checkedSwitchingRule() const;
    std::optional<uint8_t> checkedErrorRule() const;
};

} // namespace orvalis
