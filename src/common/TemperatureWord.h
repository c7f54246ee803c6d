#pragma once
// The temperature word of the thermostat and temperature modules: sixteenths of a degree Celsius,
// high byte first, bit 15 a sign taken through the bitwise complement (not the two's complement,
// so 0xFFF0 is -0.9), and 0xF000 a sensor error.

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace orvalis {

constexpr uint16_t SensorErrorWord = 0xF000;

// Tenths of a nibble of sixteenths, truncated: 0 and 1 → 0, 8 and 9 → 5, 15 → 9.
int tenthsOfSixteenths(int nibble);

// Degrees with one decimal; none for the sensor-error word.
std::optional<double> decodeTemperatureWord(uint16_t word);

// 21.3 → "21.3°C", 21.0 → "21°C", with the locale's decimal separator.
QString temperatureText(double celsius, const QLocale& locale = QLocale());

} // namespace orvalis
