#pragma once
// The LAN add-on of a module: whether the network is used, the registration state and result,
// and the Supla record. The module model hands it commands 0x0A, 0x0B and 0x10 … 0x16.

#include "SuplaRecord.h"

#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::sim {

class LanAddon {
public:
    static constexpr uint8_t ReadState = 0x0A;
    static constexpr uint8_t WriteUse = 0x0B;

    static bool handles(uint8_t command) {
        return command == ReadState || command == WriteUse || SuplaRecord::handles(command);
    }
    // The answer payload of `command`, or silence.
    std::optional<Bytes> answer(uint8_t command, std::span<const uint8_t> payload);

    bool useLan = false;
    uint8_t state = 0;
    uint8_t resultCode = 0;
    SuplaRecord supla;
};

} // namespace orvalis::sim
