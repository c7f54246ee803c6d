#pragma once
// The bytes of the relay module's channel page: output mode, channel names and blind travel
// times. Pure functions over bytes; the page only fills its controls from what these return.

#include "VelmFrames.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::velm {

enum ChannelCommand : uint8_t {
    ReadBlindTimes = 0x06,
    WriteBlindTimes = 0x07,
    ReadMode = 0x20,
    WriteMode = 0x21,
    WriteChannelName = 0x53,
};

// Output mode bytes of the mode commands (the same as the version answer's).
enum ModeByte : uint8_t { RelayOutputs = 0, BlindsOneSwitch = 1, BlindsTwoSwitches = 2 };

Request modeRead(int moduleNumber);
// Byte 3 of the answer, any value: the page acts on 0, 1 and 2 only.
std::optional<uint8_t> decodeMode(std::span<const uint8_t> response);
Request modeWrite(int moduleNumber, uint8_t modeByte);

// The channel page's name read: a shorter wait than the main page's, and the answer's command code
// is not examined.
Request channelPageNameRead(int moduleNumber, int channel);
// `name` as the 16-byte name field (cut at 16, zero-padded) for channel 1 … 9.
Request channelNameWrite(int moduleNumber, int channel, const QString& name);

// Blinds that own travel times: 2 below 6 channels, 3 below 8, 4 from 8 (channel 9 has none).
inline int blindCount(int channelNumber) {
    return blindStatusPositions(channelNumber);
}
// Down and up times of blinds 1 … 4 in milliseconds.
struct BlindTimes {
    std::array<uint32_t, MaxBlinds> downMs{};
    std::array<uint32_t, MaxBlinds> upMs{};
};
// Any bytes of an answer count, as long as they hold all eight times.
Request blindTimesRead(int moduleNumber);
std::optional<BlindTimes> decodeBlindTimes(std::span<const uint8_t> response);
// The times of blinds 1 … blindCount(channelNumber): all down times, then all up times.
Request blindTimesWrite(int moduleNumber, int channelNumber, const BlindTimes& times);

// A down time of this many seconds or more is refused: the module keeps it in one byte.
constexpr uint32_t DownSecondsLimit = 256;
// The milliseconds of a time edit's whole seconds; none for an empty text, anything but the
// digits 0-9 (a sign, blanks, a fraction), or more seconds than 32-bit milliseconds hold.
std::optional<uint32_t> secondsToMs(const QString& text);

} // namespace orvalis::velm
