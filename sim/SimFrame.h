#pragma once
// Building and taking apart frames on the module side.

#include "Response.h"

#include <cstdint>
#include <span>

namespace orvalis::sim {

// A frame with length byte, payload and checksum filled in. Payloads longer than 251 bytes do
// not fit a length byte and are cut.
Bytes makeFrame(uint8_t address, uint8_t command, std::span<const uint8_t> payload = {});

// A request whose checksum has been verified: L bytes, L >= 4.
struct Request {
    std::span<const uint8_t> frame;

    uint8_t address() const { return frame[0]; }
    uint8_t command() const { return frame[1]; }
    size_t length() const { return frame.size(); }
    // Bytes 3 … L-2.
    std::span<const uint8_t> payload() const { return frame.subspan(3, frame.size() - 4); }
};

} // namespace orvalis::sim
