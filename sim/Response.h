#pragma once
// What a module sends back for one request: pieces of bytes, each after a pause, and whether the
// connection drops after the last piece. No pieces and no drop is silence.

#include <cstdint>
#include <vector>

namespace orvalis::sim {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    // Pause before these bytes, counted from the previous piece (the first: from the request).
    int delayMs = 0;
    Bytes bytes;
};

struct Response {
    std::vector<Chunk> chunks;
    bool dropAfter = false;

    bool silent() const { return chunks.empty() && !dropAfter; }
    // Every byte of every piece, in order.
    Bytes joined() const;
};

// A module's answer before faults reshape it: one whole frame, after a delay.
struct Answer {
    Bytes frame;
    int delayMs = 0;
};

} // namespace orvalis::sim
