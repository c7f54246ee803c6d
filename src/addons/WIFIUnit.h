#pragma once
// The WIFI page: the Wi-Fi add-on's network settings and status, and the module's Supla record.
// The module page that opens it sets WifiAddr first.

#include "SuplaPage.h"

namespace orvalis {

class TWIFIForm : public SuplaPage {
    Q_OBJECT
public:
    explicit TWIFIForm(QWidget* parent = nullptr);

    // Byte 0 of every request, set by the opener: 0x10, 0x20 or 0x30 plus the module number, or
    // 0x50.
    uint8_t WifiAddr = 0x10;

    QGroupBox* WifiStationBox;
    QCheckBox* UseWifiBox;
    QLabel* NetworkLabel;
    QLineEdit* NetworkEdit;
    QLabel* PasswordLabel;
    QLineEdit* PasswordEdit;
    QCheckBox* StaticIPBox;
    QLabel* IPLabel;
    QLineEdit* StaticIPEdit;
    QLabel* GatewayLabel;
    QLineEdit* GatewayEdit;
    QLabel* NetmaskLabel;
    QLineEdit* NetMaskEdit;
    QLabel* WifiStatusLabel;
    QLabel* WifiStatusLab;
    QLabel* SuplaStatusLabel;
    QLabel* SuplaStatusLab;
    QLabel* RSSILabel;
    QPushButton* ReadButton;
    QPushButton* SaveButton;

    void FormShow() override;

    void ReadButtonClick();
    void SaveButtonClick();
    void ReadSuplaButtonClick();
    void SaveSuplaButtonClick();
    void StaticIPBoxClick();
    void DefaultSettings();
    void OpenGUIDPage();

protected:
    uint8_t suplaAddress() const override { return WifiAddr; }

private:
    void buildNetworkGroup();
    // The module symbol names a "WIZ" module: gateway and netmask are shown and written.
    static bool wizModule();
    // Network name and password that the module can take whole, or a message and false.
    bool networkEntryAccepted();
    void showStatus();
    // Step `written` of the network Save did not come back: say so and let the user try again.
    void networkSaveFailed();
};

} // namespace orvalis
