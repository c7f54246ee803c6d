#pragma once
// The Supla registration record of a network add-on (Wi-Fi, LAN, GSM), kept as the module keeps
// it: raw bytes per field. A module model hands it commands 0x10 … 0x16; it answers reads with
// the record and writes with an empty payload, and stays silent on a frame of the wrong length.

#include "Response.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::sim {

class SuplaRecord {
public:
    static constexpr uint8_t ReadCredentials = 0x10;
    static constexpr uint8_t WriteCredentials = 0x11;
    static constexpr uint8_t ReadServer = 0x12;
    static constexpr uint8_t WriteServer = 0x13;
    static constexpr uint8_t WriteGuid = 0x14;
    static constexpr uint8_t ReadDeviceName = 0x15;
    static constexpr uint8_t WriteDeviceName = 0x16;

    static bool handles(uint8_t command) { return command >= ReadCredentials && command <= WriteDeviceName; }

    // The answer payload of `command`, or silence.
    std::optional<Bytes> answer(uint8_t command, std::span<const uint8_t> payload);

    int32_t locationId = 0;
    std::array<uint8_t, 33> locationPassword{};
    std::array<uint8_t, 16> guid{};
    std::array<uint8_t, 32> server{};
    std::array<uint8_t, 5> port{};
    bool use = false;
    std::array<uint8_t, 32> deviceName{};
};

// Copies `text` into `field`, cut and zero-padded.
template <size_t N> void setField(std::array<uint8_t, N>& field, std::span<const uint8_t> text) {
    field.fill(0);
    for (size_t i = 0; i < N && i < text.size(); ++i)
        field[i] = text[i];
}

} // namespace orvalis::sim
