#pragma once
// What a module sends back for one request: pieces of bytes, each after a pause, and whether the
// connection drops after the last piece. No pieces and no drop is silence.

#include <cstdint>
#include <utility>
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
    // What the module sends on its own after the answer, with no request (see Answer::unasked).
    std::vector<Chunk> unasked;

    bool silent() const { return chunks.empty() && !dropAfter && unasked.empty(); }
    // Every byte of every piece of the answer, in order (the unasked pieces not included).
    Bytes joined() const;
};

// A module's answer before faults reshape it: one whole frame, after a delay.
struct Answer {
    Answer() = default;
    Answer(Bytes frame_, int delayMs_ = 0, std::vector<Chunk> unasked_ = {})
        : frame(std::move(frame_)), delayMs(delayMs_), unasked(std::move(unasked_)) {}

    Bytes frame;
    int delayMs = 0;
    // Bytes the module sends later on its own, each piece after its pause counted from the piece
    // before (the first: from the answer). Faults reshape the answer only; these still come.
    std::vector<Chunk> unasked;
};

} // namespace orvalis::sim
