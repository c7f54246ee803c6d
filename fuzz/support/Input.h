#pragma once
// Reads a fuzz input front to back: choices first, then the bytes that play the module's part.
// Past the end every read gives zeros, so a short input is still a whole case.

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvalis::fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : bytes_(data, size) {}

    uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    // Any int, the extremes included: module numbers and channel counts pages never pass.
    int integer() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        return static_cast<int>(value);
    }
    std::span<const uint8_t> take(size_t count) {
        const size_t n = count < left() ? count : left();
        const std::span<const uint8_t> part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }
    std::span<const uint8_t> rest() { return take(left()); }
    size_t left() const { return bytes_.size() - at_; }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

} // namespace orvalis::fuzz
