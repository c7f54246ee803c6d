#pragma once
// The add-on button of a module page: the WIFI or LAN page, addressed to the module that page
// identified.

#include <QString>
#include <cstdint>

namespace orvalis {

// Shows the WIFI page ("WIFI") or the LAN page ("LAN") modally with `address` in its WifiAddr or
// LANAddr; any other add-on kind opens nothing and gives false.
bool openNetworkPage(const QString& moduleType, uint8_t address);

} // namespace orvalis
