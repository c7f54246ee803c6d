#include "Frame.h"

#include <algorithm>

namespace orvalis {

namespace {
uint8_t checksumOver(std::span<const uint8_t> bytes) {
    uint8_t x = 0xFF;
    for (uint8_t b : bytes)
        x ^= b;
    return static_cast<uint8_t>(x - 0x55);
}
} // namespace

uint8_t MakeCRC(std::span<const uint8_t> Buffer) {
    // A length byte of 0 or 1 covers no byte; one beyond the span is clamped to the span.
    size_t covered = Buffer.size() >= 3 && Buffer[2] >= 2 ? size_t(Buffer[2]) - 1 : 0;
    return checksumOver(Buffer.first(std::min(covered, Buffer.size())));
}

bool CheckCRC(std::span<const uint8_t> Buffer) {
    if (Buffer.size() < 3)
        return false;
    const size_t length = Buffer[2];
    if (length < 2 || length > Buffer.size())
        return false;
    return checksumOver(Buffer.first(length - 1)) == Buffer[length - 1];
}

uint8_t addressByte(Family family, int moduleNumber) {
    // Unsigned, so any module number wraps instead of overflowing a signed addition.
    return static_cast<uint8_t>(static_cast<unsigned>(family) + static_cast<unsigned>(moduleNumber));
}

QString hexDump(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(int(bytes.size()) * 3);
    for (uint8_t b : bytes) {
        text += QLatin1Char(digits[b >> 4]);
        text += QLatin1Char(digits[b & 0x0F]);
        text += QLatin1Char(' ');
    }
    return text;
}

} // namespace orvalis
