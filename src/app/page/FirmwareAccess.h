#pragma once
// The way every module page opens the firmware page: the service password first, then the
// firmware page addressed to the page's module.

#include <cstdint>

namespace orvalis {

// Shows the service password dialog; true when it accepted. The VETH page, whose firmware page
// takes a module number instead of DeviceAdress, opens that page itself after this.
bool servicePasswordAccepted();

// Shows the password dialog; only when it accepts stores `deviceAddress` in the main window's
// DeviceAdress and shows the firmware page.
void openFirmwarePage(uint8_t deviceAddress);

} // namespace orvalis
