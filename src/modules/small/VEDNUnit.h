#pragma once
// The VEDN main page: the module has no status of its own, so the page only leads to its
// settings page, its Wi-Fi add-on page and the firmware page.

#include "app/page/Page.h"

class QPushButton;

namespace orvalis {

class TVEDNForm : public Page {
    Q_OBJECT
public:
    explicit TVEDNForm(QWidget* parent = nullptr);

    QPushButton* SettingsButton;
    // Opens the WIFI page addressed to 0x50; wired where the WIFI page is registered.
    QPushButton* WIFIButton;
    QPushButton* FirmwareButton;

    void FormShow() override;

    void SettingsButtonClick();
    void FirmwareButtonClick();
    void WIFIButtonClick();
};

} // namespace orvalis
