/*
 * Decodes the complement-signed temperature word and formats degrees for display.
 */
#include "TemperatureWord.h"

#include "NumberFormat.h"

namespace orvalis {

int tenthsOfSixteenths(int nibble) {
    // Truncating integer division: nibble 3 → 30 / 16 = 1.
    return 10 * (nibble & 0x0F) / 16;
}

std::optional<double> decodeTemperatureWord(uint16_t word) {
    if (word == SensorErrorWord)
        return std::nullopt;
    const bool negative = word & 0x8000;
    const uint16_t magnitude = negative ? uint16_t(~word) : word;
    // 0xFFF0 is negative; its complement 0x000F gives whole part 0 and nibble 15 → 0.9, so the
    // result is -0.9.
    const double value = (magnitude >> 4) + tenthsOfSixteenths(magnitude & 0x0F) / 10.0;
    // The complement of 0xFFFF is zero: show it as 0, not -0.
    return negative && value != 0 ? -value : value;
}

QString temperatureText(double celsius, const QLocale& locale) {
    // Rounds half to even to one decimal before formatting.
    return formatGeneral(roundHalfEvenTo(celsius, 1), locale) + QStringLiteral("°C");
}

} // namespace orvalis
