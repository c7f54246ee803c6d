#pragma once
// The firmware page of the families VELM, VECK, VEAS, VEDN, VEWP and VEXC. The family page that
// opens it puts the module's address byte in Form1->DeviceAdress first.

#include "FirmwarePage.h"

namespace orvalis {

class TFirmwareForm : public FirmwarePage {
    Q_OBJECT
public:
    explicit TFirmwareForm(QWidget* parent = nullptr);

protected:
    uint8_t addressByte() const override;
    void enableForSerialOrNetwork() override;
};

} // namespace orvalis
