#pragma once
// Whole frames out of the bytes a link delivered, in the order they came, whatever receive took
// them: a late answer read by a later request's receive, or dropped before a send, is still a
// frame of its module. Bytes that belong to no frame with a valid checksum (a collision on the
// line, noise) are counted as garbled and dropped.

#include <cstdint>
#include <span>
#include <vector>

namespace orvalis {

class FrameStream {
public:
    // An answer that has begun is kept for the next bytes only while its length byte is
    // plausible for an answer; a longer "length" is noise.
    static constexpr size_t LongestAwaited = 64;

    struct Result {
        // Each frame with its checksum, in arrival order.
        std::vector<std::vector<uint8_t>> frames;
        // Bytes dropped as belonging to no frame.
        size_t garbled = 0;
    };

    // Adds what arrived and takes out every frame now complete. Bytes that may still begin a
    // frame stay for the next call.
    Result feed(std::span<const uint8_t> bytes);
    // Nothing more will come: whatever is left is garbled.
    size_t flush();
    size_t held() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace orvalis
