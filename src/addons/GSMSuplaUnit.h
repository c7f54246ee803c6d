#pragma once
// The GSM Supla/GPRS page: the GSM add-on's mobile-data access (APN, user, password) and the
// module's Supla record, for the VELM module chosen on the VELM page. It also holds Module, which
// tells the GUID page whom to address.

#include "SuplaPage.h"

namespace orvalis {

class TGSMSuplaForm : public SuplaPage {
    Q_OBJECT
public:
    explicit TGSMSuplaForm(QWidget* parent = nullptr);

    // The page that opened the GUID page last: "GSM", "WIFI" or "LAN".
    QString Module;

    QGroupBox* GPRSGB;
    QLabel* APNLabel;
    QLineEdit* APNEdit;
    QLabel* UserLabel;
    QLineEdit* UserEdit;
    QLabel* PassLabel;
    QLineEdit* PassEdit;
    QPushButton* ReadGPRSButton;
    QPushButton* SaveGPRSButton;

    void FormShow() override;

    void ReadGPRSButtonClick();
    void SaveGPRSButtonClick();
    void ReadSuplaButtonClick();
    void SaveSuplaButtonClick();
    void OpenGUIDPage();

protected:
    uint8_t suplaAddress() const override;

private:
    void buildGprsGroup();
};

} // namespace orvalis
