#pragma once
// The LAN page: whether the module's wired network is used, its registration state, and the
// module's Supla record (no server or port: the LAN module knows its server). The module page
// that opens it sets LANAddr first.

#include "SuplaPage.h"

namespace orvalis {

class TLANForm : public SuplaPage {
    Q_OBJECT
public:
    explicit TLANForm(QWidget* parent = nullptr);

    // Byte 0 of every request, set by the opener: 0x10 or 0x30 plus the module number, or 0x50.
    uint8_t LANAddr = 0x10;

    QCheckBox* UseLanBox;
    QLabel* STLab;
    QLabel* StatusLabel;

    void FormShow() override;

    void ReadSuplaButtonClick();
    void SaveSuplaButtonClick();
    void DefaultSettings();
    void OpenGUIDPage();

protected:
    uint8_t suplaAddress() const override { return LANAddr; }
};

} // namespace orvalis
