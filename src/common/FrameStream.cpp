#include "FrameStream.h"

#include "link/Frame.h"

namespace orvalis {

namespace {
enum class Start { Frame, Incomplete, No };

Start frameAt(std::span<const uint8_t> bytes, size_t at) {
    const size_t left = bytes.size() - at;
    if (left < 3)
        return Start::Incomplete;
    const size_t length = bytes[at + 2];
    if (length < 4)
        return Start::No;
    if (length > left)
        return length <= FrameStream::LongestAwaited ? Start::Incomplete : Start::No;
    return CheckCRC(bytes.subspan(at, length)) ? Start::Frame : Start::No;
}

// The first position at or after `from` where a whole frame with a valid checksum starts.
size_t nextFrame(std::span<const uint8_t> bytes, size_t from) {
    for (size_t at = from; at < bytes.size(); ++at)
        if (frameAt(bytes, at) == Start::Frame)
            return at;
    return bytes.size();
}
} // namespace

FrameStream::Result FrameStream::feed(std::span<const uint8_t> more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    Result result;
    const std::span<const uint8_t> all(bytes_);
    size_t at = 0;
    while (at < all.size()) {
        const Start start = frameAt(all, at);
        if (start == Start::Frame) {
            const size_t length = all[at + 2];
            result.frames.emplace_back(all.begin() + long(at), all.begin() + long(at + length));
            at += length;
            continue;
        }
        // An answer still arriving waits for its rest, unless a whole frame follows it: then it
        // was no answer's beginning.
        const size_t next = nextFrame(all, at + 1);
        if (start == Start::Incomplete && next == all.size())
            break;
        const size_t skip = start == Start::Incomplete ? next - at : 1;
        result.garbled += skip;
        at += skip;
    }
    bytes_.erase(bytes_.begin(), bytes_.begin() + long(at));
    return result;
}

size_t FrameStream::flush() {
    const size_t left = bytes_.size();
    bytes_.clear();
    return left;
}

} // namespace orvalis
