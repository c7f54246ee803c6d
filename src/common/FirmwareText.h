#pragma once
// The firmware version as the module pages show it after their identification.

#include <QString>
#include <cstdint>

namespace orvalis {

// The minor number always has two digits: 2 and 5 → "2.05"; 2 and 10 → "2.10".
QString firmwareText(uint8_t major, uint8_t minor);

} // namespace orvalis
