#pragma once
// The bytes of the relay module's main page: identification, channel names, relay and blind
// status, switching outputs and moving blinds. Pure functions over bytes; the page only fills its
// controls from what these return.

#include "common/Command.h"
#include "common/FirmwareText.h"

#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvalis::velm {

enum Command : uint8_t {
    VersionRead = 0x00,
    OutputOn = 0x01,
    OutputOff = 0x02,
    RelayStatus = 0x03,
    BlindUp = 0x04,
    BlindDown = 0x05,
    BlindStatus = 0x08,
    BlindStop = 0x09,
    ReadChannelName = 0x52,
};

// Every command of the main page waits 50 polls.
constexpr int Timeout = 50;
// Rows of the page; a module may report more channels.
constexpr int MaxRows = 9;
// Blind rows: the blind status carries at most four positions.
constexpr int MaxBlinds = 4;

// 0x10 plus the module number of the address list.
uint8_t moduleAddress(int moduleNumber);

struct Variant {
    uint8_t code;
    const char* name;
    // The add-on: "GSM", "WIFI" or "LAN".
    const char* moduleType;
};
// The variant of byte 6 of the version answer; null for a code the tool does not know.
const Variant* findVariant(uint8_t code);
// The one variant whose relay status carries the analog input.
inline constexpr const char* AnalogVariant = "VELM-08GDA";

// Values of the shared OutputsMode text.
inline constexpr const char* LightsMode = "Lights";
inline constexpr const char* Blinds1Mode = "Blinds1";
inline constexpr const char* Blinds2Mode = "Blinds2";
// The OutputsMode of an output mode byte: 0 "Lights", 1 "Blinds1", 2 "Blinds2"; none otherwise.
std::optional<QString> outputsModeOf(uint8_t modeByte);

struct Version {
    uint8_t firmwareMajor;
    uint8_t firmwareMinor;
    uint8_t channelCount;
    uint8_t variantCode;
    uint8_t modeByte;
};
Request versionRead(int moduleNumber);
std::optional<Version> decodeVersion(std::span<const uint8_t> response);
using orvalis::firmwareText;

Request readChannelName(int moduleNumber, int channel);
std::optional<QString> decodeChannelName(std::span<const uint8_t> response);

// The mask of one channel: one byte (bit k-1) up to 8 channels; from 9 channels a high byte
// (1 for channel 9) and a low byte (bit k-1 for channels 1 … 8).
std::vector<uint8_t> outputMask(int channelNumber, int channel);
// Output on and off; their answers carry the output bits (decodeSwitchedOutputs). With 9 channels
// the page reads nothing of the Output off answer and re-reads the status instead.
Request switchOutput(int moduleNumber, int channelNumber, int channel, bool on);
// Bit k-1 = output of channel k, from an Output on answer (or an Output off one up to 8 channels).
std::optional<uint16_t> decodeSwitchedOutputs(std::span<const uint8_t> response, int channelNumber);

// Blind up, down or stop for blind 1 … 4.
Request moveBlind(Command command, int moduleNumber, int blind);

struct RelayState {
    // Bit k-1 = channel k.
    uint16_t outputs = 0;
    uint16_t inputs = 0;
    uint16_t voltageWord = 0;
    std::optional<double> analog;
};
// `analog`: the module is the analog variant with up to 8 channels, so bytes 9 … 16 are read too.
Request relayStatus(int moduleNumber, int channelNumber, bool analog);
std::optional<RelayState> decodeRelayStatus(std::span<const uint8_t> response, int channelNumber, bool analog);

// Positions a blind status carries: 2 below 6 channels, 3 below 8, 4 from 8.
int blindStatusPositions(int channelNumber);
enum Position : uint8_t { NoPicture = 0, Up = 1, Down = 2 };
struct BlindState {
    // Position codes of blinds 1 … blindStatusPositions().
    std::vector<uint8_t> positions;
    uint16_t voltageWord = 0;
};
Request blindStatus(int moduleNumber, int channelNumber);
std::optional<BlindState> decodeBlindStatus(std::span<const uint8_t> response, int channelNumber);

// word × 36.4 / 4095, rounded to one decimal.
double volts(uint16_t voltageWord);
// "VIN: 18.2V", with " AIN: 3.14V" after it when an analog value is given (rounded to two
// decimals); the decimal separator is the locale's.
QString voltageText(uint16_t voltageWord, std::optional<double> analog, const QLocale& locale = QLocale());

} // namespace orvalis::velm
