#pragma once
// The firmware page of the thermostat (VETH). Over USB it addresses the module plugged in;
// over any other link the module numbered ModuleNumber on the VETH page.

#include "FirmwarePage.h"

namespace orvalis {

class TVETHFirmwareForm : public FirmwarePage {
    Q_OBJECT
public:
    explicit TVETHFirmwareForm(QWidget* parent = nullptr);

    // The item index of the VETH page's module list, set by that page before it opens this one.
    int ModuleNumber = 0;

protected:
    uint8_t addressByte() const override;
    void enableForSerialOrNetwork() override;
};

} // namespace orvalis
