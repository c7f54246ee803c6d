#pragma once
// The firmware version as the module pages show it after their identification.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis {

// The minor number always has two digits: 2 and 5 → "2.05"; 2 and 10 → "2.10".
QString firmwareText(uint8_t major, uint8_t minor);

// The answer (without its checksum) of a module in its bootloader to the firmware version
// request (0x00): its two version bytes and no identification. Nothing for any other answer.
std::optional<QString> bootloaderFirmware(std::span<const uint8_t> answer);

} // namespace orvalis
