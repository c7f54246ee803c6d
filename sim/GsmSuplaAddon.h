#pragma once
// The mobile-data side of the GSM add-on: the GPRS access (APN, user, password) and the Supla
// record. The module model hands it commands 0x10 … 0x18.

#include "SuplaRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::sim {

class GsmSuplaAddon {
public:
    static constexpr uint8_t ReadGprs = 0x17;
    static constexpr uint8_t WriteGprs = 0x18;

    static bool handles(uint8_t command) {
        return SuplaRecord::handles(command) || command == ReadGprs || command == WriteGprs;
    }
    // The answer payload of `command`, or silence.
    std::optional<Bytes> answer(uint8_t command, std::span<const uint8_t> payload);

    std::array<uint8_t, 16> accessPoint{};
    std::array<uint8_t, 16> user{};
    std::array<uint8_t, 16> password{};
    SuplaRecord supla;
};

} // namespace orvalis::sim
