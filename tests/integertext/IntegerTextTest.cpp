// Whole numbers typed into page edits: what converts, and what gets the conversion message.
#include "common/IntegerText.h"

#include <gtest/gtest.h>

namespace {

using orvalis::parseInteger;

// parseInteger takes an optional sign, leading zeros and decimal digits only. It gives no value,
// rather than wrapping, when the number leaves the int32 range, and it refuses blanks anywhere,
// separators and a second sign.
TEST(IntegerText, ConvertsSignedDecimalWithinThirtyTwoBits) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"1000", 1000},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1,000", std::nullopt},
        {"1 000", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"--1", std::nullopt},
    };
    // The text is quoted in the failure output so that blanks at either end are visible.
    for (const Case& c : cases)
        EXPECT_EQ(parseInteger(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
    EXPECT_EQ(parseInteger(QStringLiteral("١٢")), std::nullopt) << "digits of other scripts are no decimal digits";
}

TEST(IntegerText, MessageNamesTheText) {
    // The message quotes the text as typed.
    EXPECT_EQ(orvalis::conversionMessage(QStringLiteral("abc")), QStringLiteral("'abc' is not a valid integer value"));
}

// wholeNumber trims blanks around the text but not inside it, then holds an inclusive range: 255
// passes for 0 to 255 and 256 fails. Text of blanks alone counts as empty.
TEST(IntegerText, WholeNumberTakesBlanksAroundAndHoldsTheFieldsRange) {
    struct Case {
        const char* text;
        qint64 minimum;
        qint64 maximum;
        std::optional<qint64> value;
    };
    // At the int32 bounds the range and the conversion agree: INT32_MIN passes and 2147483648
    // fails.
    const Case cases[] = {
        {"255", 0, 255, 255},
        {" 12 ", 0, 255, 12},
        {"+0", 0, 255, 0},
        {"256", 0, 255, std::nullopt},
        {"-1", 0, 255, std::nullopt},
        {"", 0, 255, std::nullopt},
        {"   ", 0, 255, std::nullopt},
        {"1 2", 0, 255, std::nullopt},
        {"-2147483648", INT32_MIN, INT32_MAX, INT32_MIN},
        {"2147483648", INT32_MIN, INT32_MAX, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orvalis::wholeNumber(QString::fromLatin1(c.text), c.minimum, c.maximum), c.value)
            << '"' << c.text << '"';
}

} // namespace
