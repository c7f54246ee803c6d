#pragma once
// The relay module's output configuration: per output its kind (normal or impulse), impulse time,
// memory and react-off flags, read and written as one record.

#include "VelmFrames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::velm {

enum OutputConfigCommand : uint8_t {
    ReadOutputConfig = 0x24,
    WriteOutputConfig = 0x25,
};

// Outputs 1 … 9 at index 0 … 8.
struct OutputConfig {
    std::array<bool, MaxRows> impulse{};
    std::array<int32_t, MaxRows> impulseTime{};
    std::array<bool, MaxRows> memory{};
    std::array<bool, MaxRows> reactOff{};
};

// Outputs a write carries for a channel count: 4, 6 from 6 channels, 8 from 8, 9 from 9.
int writtenOutputs(int channelNumber);

// The read; any bytes of an answer count, as long as they hold the record for `channelNumber`.
Request outputConfigRead(int moduleNumber, int channelNumber);
// The record of 4, 6, 8 or 9 outputs; none for another channel count or a short answer.
std::optional<OutputConfig> decodeOutputConfig(std::span<const uint8_t> response, int channelNumber);
// The outputs writtenOutputs(channelNumber) of `config`.
Request outputConfigWrite(int moduleNumber, int channelNumber, const OutputConfig& config);

} // namespace orvalis::velm
