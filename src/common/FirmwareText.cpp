/*
 * Formats a version pair, and recognises a bootloader's answer by its exact five-byte,
 * version-only shape.
 */
#include "FirmwareText.h"

namespace orvalis {

QString firmwareText(uint8_t major, uint8_t minor) {
    return QStringLiteral("%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

// A longer answer, another command code or another length byte is some other answer and gives
// nothing.
std::optional<QString> bootloaderFirmware(std::span<const uint8_t> answer) {
    // Address, 0x00, L = 6, two version bytes.
    if (answer.size() != 5 || answer[1] != 0x00 || answer[2] != 6)
        return std::nullopt;
    return firmwareText(answer[3], answer[4]);
}

} // namespace orvalis
