/*
 * Joins the pieces of a response and builds module-side frames: address, command, length byte,
 * payload and a trailing checksum from MakeCRC.
 */
#include "SimFrame.h"

#include "link/Frame.h"

#include <algorithm>

namespace orvalis::sim {

Bytes Response::joined() const {
    Bytes all;
    for (const Chunk& chunk : chunks)
        all.insert(all.end(), chunk.bytes.begin(), chunk.bytes.end());
    return all;
}

Bytes makeFrame(uint8_t address, uint8_t command, std::span<const uint8_t> payload) {
    // 251 payload bytes plus the four frame bytes make 255, the most a length byte holds, so a
    // 300-byte payload is cut to 251.
    const size_t carried = std::min<size_t>(payload.size(), 255 - 4);
    Bytes frame{address, command, uint8_t(carried + 4)};
    frame.insert(frame.end(), payload.begin(), payload.begin() + carried);
    frame.push_back(0);
    frame.back() = MakeCRC(frame);
    return frame;
}

} // namespace orvalis::sim
