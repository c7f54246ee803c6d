#pragma once
// Bytes for codec and page tests: responses as a module frames them (address, command, length,
// payload and a checksum slot; decoders never read the slot), payloads built of fields, and the
// part of a frame a page decodes.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace orvalis::test {

inline std::vector<uint8_t> responseFrame(uint8_t address, uint8_t command, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame{address, command, uint8_t(payload.size() + 4)};
    for (uint8_t b : payload)
        frame.push_back(b);
    frame.push_back(0);
    return frame;
}

// The parts one after another.
inline std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// `text` in a zero-padded field of `size` bytes, cut at `size`, as modules keep their names.
inline std::vector<uint8_t> textField(const char* text, size_t size = 16) {
    std::vector<uint8_t> field(size, 0);
    for (size_t i = 0; text[i] && i < size; ++i)
        field[i] = uint8_t(text[i]);
    return field;
}

// The frame's bytes before its checksum, as a page decodes them; `missing` bytes fewer for an
// answer cut short.
inline std::span<const uint8_t> beforeChecksum(const std::vector<uint8_t>& frame, size_t missing = 0) {
    return std::span(frame).first(frame.size() - 1 - missing);
}

} // namespace orvalis::test
