#pragma once
// The ways a field of a frame reads that several families share, for their command tables.

#include <QString>
#include <cstdint>
#include <span>

namespace orvalis::fields {

// The bytes in hex: "0A 1B".
QString hex(std::span<const uint8_t> bytes);
// An unsigned number, high byte first.
QString number(std::span<const uint8_t> bytes);
// A two's-complement number, high byte first.
QString signedNumber(std::span<const uint8_t> bytes);
// Windows-1250 text with zero bytes left out.
QString text(std::span<const uint8_t> bytes);
// Windows-1250 text up to its first zero byte.
QString textToZero(std::span<const uint8_t> bytes);
// "off" for 0, "on" for anything else.
QString onOff(std::span<const uint8_t> bytes);
// "yes" for anything but 0.
QString yesNo(std::span<const uint8_t> bytes);
// Two bytes, major and minor: "2.05".
QString firmware(std::span<const uint8_t> bytes);
// The thermostat and temperature modules' word: "21.5 °C", "sensor error".
QString temperatureWord(std::span<const uint8_t> bytes);
// One bit a channel, bit 0 the first: "1 on, 2 off, …".
QString channelBits(std::span<const uint8_t> bytes);
// Each byte as a decimal number: "3 17".
QString decimal(std::span<const uint8_t> bytes);

} // namespace orvalis::fields
