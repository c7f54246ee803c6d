#pragma once
// Responses for codec tests: address, command, length, payload and a checksum slot, as a module
// frames them; decoders never read the slot.

#include <cstdint>
#include <vector>

namespace orvalis::test {

inline std::vector<uint8_t> responseFrame(uint8_t address, uint8_t command, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame{address, command, uint8_t(payload.size() + 4)};
    for (uint8_t b : payload)
        frame.push_back(b);
    frame.push_back(0);
    return frame;
}

} // namespace orvalis::test
