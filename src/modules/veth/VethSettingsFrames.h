#pragma once
// The bytes of the thermostat's settings pages: the two-channel settings and alarm records, the
// split record that binds the two-channel alarms to relay modules, and the eight-channel
// variant's per-channel records. Pure functions over bytes; the pages only fill their controls
// from what these return.

#include "common/Command.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::veth {

// Two-channel variant.
enum SettingsCommand : uint8_t {
    ReadSettings = 0x02,
    ReadAlarms = 0x04,
    WriteAlarms = 0x05,
    WriteSettings = 0x06,
    ReadSplit = 0x36,
    WriteSplit = 0x37,
};

// Eight-channel variant: the same codes as the two-channel ones, told apart by length.
enum WCommand : uint8_t {
    WReadName = 0x01,
    WWriteName = 0x02,
    WReadChannel = 0x04,
    WWriteChannel = 0x05,
};

constexpr int SettingsReadTimeout = 150;
constexpr int SettingsWriteTimeout = 500;
constexpr int SplitTimeout = 100;
constexpr int WChannelTimeout = 100;
constexpr int WNameTimeout = 150;

constexpr int TwoChannels = 2;

// The set temperatures the two-channel record takes, in whole degrees.
constexpr int MinSetTemperature = -55;
constexpr int MaxSetTemperature = 125;

struct TwoChannelSettings {
    // Byte as sent: 1 or 2, 0xFF … as the page holds it.
    uint8_t channelCount = 0;
    // 0 heating, 1 cooling, 2 measuring; 0xFF for none chosen.
    std::array<uint8_t, TwoChannels> mode{};
    // Whole degrees.
    std::array<int32_t, TwoChannels> setTemperature{};
    std::array<uint8_t, TwoChannels> hysteresis{};
    // ISO 8859-1 name fields, up to the first zero.
    std::array<QString, TwoChannels> name;
};
Request readSettings(int moduleNumber);
std::optional<TwoChannelSettings> decodeSettings(std::span<const uint8_t> response);
Request writeSettings(int moduleNumber, const TwoChannelSettings& settings);

// The four alarms in the record's order.
enum Alarm { Channel1Max, Channel1Min, Channel2Max, Channel2Min, AlarmCount };
struct AlarmLimits {
    // Whole degrees, indexed by Alarm.
    std::array<int32_t, AlarmCount> limit{};
    // Bit n is alarm n (Channel1Max = bit 0).
    uint8_t enableBits = 0;
    uint8_t smsBits = 0;
};
Request readAlarms(int moduleNumber);
std::optional<AlarmLimits> decodeAlarms(std::span<const uint8_t> response);
Request writeAlarms(int moduleNumber, const AlarmLimits& alarms);

// One alarm's binding: the relay module (0 … 15) and its channel (0 … 7) switched on the alarm.
struct SplitBinding {
    bool enabled = false;
    // Item indexes of the page's lists; 0xFF when none is chosen.
    uint8_t velmAddress = 0;
    uint8_t velmChannel = 0;
    bool memory = false;
};
// Indexed by Alarm.
using SplitRecord = std::array<SplitBinding, AlarmCount>;
Request readSplit(int moduleNumber);
std::optional<SplitRecord> decodeSplit(std::span<const uint8_t> response);
Request writeSplit(int moduleNumber, const SplitRecord& split);

// Eight-channel variant, one record per channel index 0 … 7.
struct WChannelSettings {
    // 0 thermostat, 1 measuring; 0xFF for none chosen.
    uint8_t mode = 0;
    // Hundredths of a degree.
    uint16_t setWord = 0;
    uint16_t hysteresisWord = 0;
};
// Degrees as a word of hundredths; none for a value the word cannot hold (rather than one cut to 16 bits).
std::optional<uint16_t> hundredthsWord(double degrees);
Request readWChannel(int moduleNumber, int channelIndex);
std::optional<WChannelSettings> decodeWChannel(std::span<const uint8_t> response);
Request writeWChannel(int moduleNumber, int channelIndex, const WChannelSettings& settings);

struct WChannelName {
    QString name;
    bool enabled = false;
};
Request readWName(int moduleNumber, int channelIndex);
std::optional<WChannelName> decodeWName(std::span<const uint8_t> response);
// `name`'s characters go as their low bytes; the page refuses those above U+00FF before.
Request writeWName(int moduleNumber, int channelIndex, const WChannelName& name);

} // namespace orvalis::veth
