// The shared temperature word: the sign through the complement, the truncated tenths, the
// sensor-error word, and the text in both decimal separators.
#include "common/TemperatureWord.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace orvalis;

namespace {

TEST(TemperatureWord, TenthsOfEveryNibbleAreTruncated) {
    const int tenths[16] = {0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8, 8, 9};
    for (int nibble = 0; nibble < 16; ++nibble)
        EXPECT_EQ(tenthsOfSixteenths(nibble), tenths[nibble]) << nibble;
}

TEST(TemperatureWord, WordsAndTheirTexts) {
    struct Case {
        uint16_t word;
        const char* text;
    };
    const Case cases[] = {
        {0x0155, "21.3°C"},
        {0x0000, "0°C"},
        {0x0150, "21°C"},
        {0xFFF8, "-0.4°C"},
        // The complement, not the two's complement: 0xFFF0 is -0.9, not -1.
        {0xFFF0, "-0.9°C"},
        {0xFF5E, "-10°C"},
        // The complement of 0xFFFF is zero, shown without a sign.
        {0xFFFF, "0°C"},
        {0x7FFF, "2047.9°C"},
    };
    const QLocale c = QLocale::c();
    for (const Case& k : cases) {
        const auto value = decodeTemperatureWord(k.word);
        ASSERT_TRUE(value) << k.word;
        EXPECT_EQ(temperatureText(*value, c), QString::fromUtf8(k.text)) << k.word;
    }
    EXPECT_EQ(temperatureText(*decodeTemperatureWord(0x0155), QLocale(QLocale::Polish)), QString::fromUtf8("21,3°C"));
    EXPECT_FALSE(decodeTemperatureWord(SensorErrorWord));
}

} // namespace
