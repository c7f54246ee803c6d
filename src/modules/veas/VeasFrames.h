#pragma once
// The bytes of the alarm module's main page: identification, alarm and output switching, the
// supply and battery voltages and the temperature sensor. Pure functions over bytes; the page only
// fills its controls from what these return.

#include "common/Command.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace orvalis::veas {

enum Command : uint8_t {
    VersionRead = 0x00,
    OutputOn = 0x03,
    OutputOff = 0x04,
    ReadAnalog = 0x05,
    AlarmOn = 0x0C,
    AlarmOff = 0x0D,
    ReadTemperature = 0x23,
};

// Every command of the main page waits 100 polls; the options page sets its own per command.
constexpr int Timeout = 100;
// The hardware variant code of byte 6 of the version answer that the page names.
constexpr uint8_t Veas06Code = 0x20;

// 0xC0 plus the module number of the address list.
uint8_t moduleAddress(int moduleNumber);

// A request to the module, waiting `timeout` polls; the answer must hold bytes 0 … needBytes-1.
// The VEAS pages never check the answer's command code.
Request veasRequest(int moduleNumber, uint8_t command, std::span<const uint8_t> payload, int timeout,
                    int needBytes = 0);

struct Version {
    uint8_t firmwareMajor = 0;
    uint8_t firmwareMinor = 0;
    uint8_t variantCode = 0;
    // Byte 7 zero: the module has its second output.
    bool secondOutput = true;
};
Request versionRead(int moduleNumber);
std::optional<Version> decodeVersion(std::span<const uint8_t> response);
// "VEAS_06   FW: 1.05 "; a variant code the page does not know leaves the name out.
QString identificationText(const Version& version);

// Alarm on (0x0C) or off (0x0D); the page reads nothing of the answer.
Request switchAlarm(int moduleNumber, bool on);
// Output 1 or 2 on (0x03) or off (0x04); the page reads nothing of the answer.
Request switchOutput(int moduleNumber, int output, bool on);

struct Analog {
    uint16_t vin = 0;
    uint16_t vbat = 0;
};
Request readAnalog(int moduleNumber);
std::optional<Analog> decodeAnalog(std::span<const uint8_t> response);
// A raw count of the 12-bit converter in volts, full scale 4095 = 15.2 V, rounded to two decimals.
double volts(uint16_t raw);
// A raw count of the 12-bit converter, full scale 4095 = 15.2 V, rounded to two decimals:
// 4095 → "15.2 V", 0 → "0 V", with the locale's decimal separator.
QString voltageText(uint16_t raw, const QLocale& locale = QLocale());

Request readTemperature(int moduleNumber);
// The sensor's word as the module sends it: unsigned, sixteenths of a degree. Unlike the
// thermostat's word it has no sign, and 0xFFFF means the sensor is switched off.
std::optional<uint16_t> decodeTemperature(std::span<const uint8_t> response);
struct Temperature {
    enum class State { Value, SwitchedOff, SensorError };
    State state = State::Value;
    double celsius = 0;
};
// The whole degrees of the word plus the tenths of its low four bits, truncated; the page shows
// a value with temperatureText (common/TemperatureWord.h).
Temperature temperatureOf(uint16_t word);

} // namespace orvalis::veas
