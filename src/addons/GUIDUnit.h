#pragma once
// The GUID service page: reads and writes the 16-byte Supla GUID of the device whose page asked
// for it (TGSMSuplaForm::Module: "WIFI", "LAN", else the VELM module with the GSM add-on).

#include "app/page/Page.h"

class QLineEdit;
class QPushButton;

namespace orvalis {

class TGUIDForm : public Page {
    Q_OBJECT
public:
    explicit TGUIDForm(QWidget* parent = nullptr);

    QLineEdit* GUIDEdit;
    QPushButton* ReadButton;
    QPushButton* SaveButton;

    void FormShow() override;
    void ReadButtonClick();
    // Also run by the LAN page's default settings, with the page hidden.
    void SaveButtonClick();

private:
    // Byte 0 of the requests, by the page that opened this one.
    static uint8_t address();
    // Ctrl+V: the clipboard's text, cleaned of C-array and brace notation, replaces the GUID.
    void pasteGuid();
};

} // namespace orvalis
