/*
 * Builds the read and write requests for a relay module's output record and decodes the read. Each
 * output takes five bytes from byte 3 onward, followed by the memory and react-off masks. With
 * nine outputs each mask is split into a byte for output 9 and a byte for outputs 1 … 8.
 */
#include "OutputConfigFrames.h"

#include "common/BigEndian.h"

#include <vector>

namespace orvalis::velm {

namespace {

constexpr int ReadTimeout = 30;
// The module stores the record in its memory before it answers.
constexpr int WriteTimeout = 500;
constexpr int OutputBytes = 5; // mode byte, then the impulse time

bool readableCount(int outputs) {
    return outputs == 4 || outputs == 6 || outputs == 8 || outputs == 9;
}

// Nine outputs need a second byte per mask: output 9 alone in the first, outputs 1 … 8 in the next.
int recordEnd(int outputs) {
    // Example: 4 outputs end at 3 + 20 + 2 = 25 bytes, and 9 outputs at 3 + 45 + 4 = 52.
    return 3 + OutputBytes * outputs + (outputs == MaxRows ? 4 : 2);
}

uint8_t lowMask(const std::array<bool, MaxRows>& flags, int outputs) {
    uint8_t mask = 0;
    for (int k = 0; k < outputs && k < 8; ++k)
        if (flags[size_t(k)])
            mask |= uint8_t(1u << k);
    return mask;
}

} // namespace

int writtenOutputs(int channelNumber) {
    return channelNumber >= 9 ? 9 : channelNumber >= 8 ? 8 : channelNumber >= 6 ? 6 : 4;
}

Request outputConfigRead(int moduleNumber, int channelNumber) {
    Request r = makeRequest(moduleAddress(moduleNumber), ReadOutputConfig, {}, ReadTimeout);
    r.arrived = Request::Arrived::AnyBytes;
    // Other channel counts ask for no particular length, and the decode then refuses them.
    r.needBytes = readableCount(channelNumber) ? recordEnd(channelNumber) : 0;
    return r;
}

std::optional<OutputConfig> decodeOutputConfig(std::span<const uint8_t> response, int channelNumber) {
    if (!readableCount(channelNumber) || response.size() < size_t(recordEnd(channelNumber)))
        return std::nullopt;
    // The channel count is used directly as the number of outputs, which readableCount limits to
    // 4, 6, 8 or 9.
    const size_t outputs = size_t(channelNumber);
    OutputConfig config;
    for (size_t k = 0; k < outputs; ++k) {
        const size_t at = 3 + OutputBytes * k;
        config.impulse[k] = response[at] != 0;
        config.impulseTime[k] = readInt32(response, at + 1);
    }
    const size_t masks = 3 + OutputBytes * outputs;
    const bool nine = outputs == MaxRows;
    // With nine outputs the masks run memory 9, memory 1 … 8, react-off 9, react-off 1 … 8.
    const uint8_t memory = response[nine ? masks + 1 : masks];
    const uint8_t reactOff = response[nine ? masks + 3 : masks + 1];
    for (size_t k = 0; k < outputs && k < 8; ++k) {
        config.memory[k] = memory >> k & 1;
        config.reactOff[k] = reactOff >> k & 1;
    }
    if (nine) {
        config.memory[8] = response[masks] & 1;
        config.reactOff[8] = response[masks + 2] & 1;
    }
    return config;
}

Request outputConfigWrite(int moduleNumber, int channelNumber, const OutputConfig& config) {
    // Example: 7 channels write 6 outputs, so the payload is 6 × 5 + 2 = 32 bytes.
    const int outputs = writtenOutputs(channelNumber);
    std::vector<uint8_t> payload;
    for (size_t k = 0; k < size_t(outputs); ++k) {
        payload.push_back(config.impulse[k] ? 1 : 0);
        appendInt32(payload, uint32_t(config.impulseTime[k]));
    }
    const bool nine = outputs == MaxRows;
    if (nine)
        payload.push_back(config.memory[8] ? 1 : 0);
    payload.push_back(lowMask(config.memory, outputs));
    if (nine)
        payload.push_back(config.reactOff[8] ? 1 : 0);
    payload.push_back(lowMask(config.reactOff, outputs));
    return makeRequest(moduleAddress(moduleNumber), WriteOutputConfig, payload, WriteTimeout);
}

} // namespace orvalis::velm
