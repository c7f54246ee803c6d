#pragma once
// The bytes of the thermostat's main page: identification, channel names and the status of every
// channel (measured and set temperature, sensor presence, output). Pure functions over bytes; the
// page only fills its labels from what these return.

#include "common/Command.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvalis::veth {

enum Command : uint8_t {
    Identify = 0x00,
    ReadChannelName = 0x01,
    ReadStatus = 0x03,
};

constexpr int IdentifyTimeout = 100;
constexpr int NameTimeout = 150;
constexpr int StatusTimeout = 50;

// Rows of the page: the eight-channel variant's channels.
constexpr int MaxRows = 8;

inline constexpr const char* TwoChannelName = "VETH_02GD";
inline constexpr const char* EightChannelName = "VETH_08W";

// 0x20 plus the module number of the address list.
uint8_t moduleAddress(int moduleNumber);

struct Identity {
    uint8_t firmwareMajor;
    uint8_t firmwareMinor;
    uint8_t channelCode;
    uint8_t variantCode;
};
Request identify(int moduleNumber);
std::optional<Identity> decodeIdentity(std::span<const uint8_t> response);
// 2 when the channel code says two channels (tested first), 8 for the eight-channel variant code,
// 0 for a module that is neither.
int channelCountOf(const Identity& identity);
// "VETH_02GD" or "VETH_08W" for the channel count; empty otherwise.
QString variantName(int channelCount);

// `index` 0 … 7 is channel index + 1.
Request readChannelName(int moduleNumber, int index);
std::optional<QString> decodeChannelName(std::span<const uint8_t> response);

struct ChannelStatus {
    uint16_t temperatureWord = 0;
    bool sensorPresent = false;
    uint16_t setWord = 0;
    bool outputOn = false;
};
// The two-channel layout (outputs as bits of byte 7) up to two channels, the eight-channel one
// (an output byte per channel) above.
Request readStatus(int moduleNumber, int channelNumber);
// Channels 1 and 2, or 1 … 8 above two channels.
std::optional<std::vector<ChannelStatus>> decodeStatus(std::span<const uint8_t> response, int channelNumber);

// Hundredths of a degree, rounded to one decimal (a tie to the even digit).
double setTemperature(uint16_t word);

} // namespace orvalis::veth
