#pragma once
// Multi-byte numbers on the wire: high byte first. Readers take the bytes at `at`; the caller has
// checked that they arrived. Appenders add to a payload being built (a byte vector or a QByteArray).

#include <cstdint>
#include <span>

namespace orvalis {

inline uint16_t readWord(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

inline int32_t readInt32(std::span<const uint8_t> bytes, size_t at) {
    return int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                   uint32_t(bytes[at + 3]));
}

inline uint32_t readUint32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(readInt32(bytes, at));
}

inline void writeWord(std::span<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}

inline void writeInt32(std::span<uint8_t> bytes, size_t at, int32_t value) {
    const auto u = uint32_t(value);
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(u >> (24 - 8 * i));
}

template <class Bytes> void appendWord(Bytes& bytes, uint16_t value) {
    using Byte = typename Bytes::value_type;
    bytes.push_back(Byte(value >> 8));
    bytes.push_back(Byte(value));
}

// Takes an unsigned value as well: its bits go out as they are.
template <class Bytes> void appendInt32(Bytes& bytes, uint32_t value) {
    using Byte = typename Bytes::value_type;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(Byte(value >> shift));
}

} // namespace orvalis
