#pragma once
// The common frame of every request and response: address byte, command code, total length L,
// payload, and a one-byte checksum at L-1.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvalis {

// The checksum of the frame whose length byte is Buffer[2]: 0xFF XOR bytes 0 … L-2, minus 0x55.
// Only bytes inside the span are read; a length byte that points past the span is clamped to it.
uint8_t MakeCRC(std::span<const uint8_t> Buffer);

// True when Buffer[L-1] holds the checksum of Buffer[0 … L-2]. A length byte below 2, a span
// shorter than three bytes or a length beyond the span never verifies.
bool CheckCRC(std::span<const uint8_t> Buffer);

// Base address byte of each module family; the module number is added to it.
enum class Family : uint8_t {
    VELM = 0x10,
    VETH = 0x20,
    VECK = 0x30,
    VEWP = 0x50,
    VEDN = 0x50,
    VEXC = 0x90,
    VEAS = 0xC0,
};

// Family base plus module number (the item index of a page's address list), wrapping at 256, so
// VELM module 16 gives 0x20, the byte of VETH module 0.
uint8_t addressByte(Family family, int moduleNumber);

// Bytes as two upper-case hexadecimal digits and one blank each ("10 40 04 56 ").
QString hexDump(std::span<const uint8_t> bytes);

} // namespace orvalis
