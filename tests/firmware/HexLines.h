#pragma once
// HEX record lines with their checksum worked out, for images too long to write by hand.

#include <QByteArray>
#include <cstdint>

namespace orvalis::test {

inline QByteArray hexLine(uint8_t type, uint16_t address, const QByteArray& data) {
    QByteArray bytes;
    bytes.append(char(data.size())).append(char(address >> 8)).append(char(address & 0xFF)).append(char(type));
    bytes.append(data);
    uint8_t sum = 0;
    for (char b : bytes)
        sum = uint8_t(sum + uint8_t(b));
    bytes.append(char(uint8_t(-sum)));
    return ":" + bytes.toHex().toUpper() + "\n";
}

// `count` bytes counting up from `first`.
inline QByteArray counting(int count, int first = 0) {
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data.append(char(first + i));
    return data;
}

// `upper` is the top byte of the 32-bit address, which the modules leave out (flash mapped at 0x0800_0000).
inline QByteArray extendedAddressLine(uint8_t extended, uint8_t upper = 0) {
    return hexLine(0x04, 0, QByteArray(1, char(upper)) + char(extended));
}

} // namespace orvalis::test
