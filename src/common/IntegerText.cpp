/*
 * Converts typed text to whole numbers. parseInteger reads an optional sign and decimal digits
 * into signed 32 bits. wholeNumber trims blanks and then applies a page's range. integerField
 * accepts only unsigned digits up to a field's maximum, and returns the message that stops the
 * command instead of a value.
 */
#include "IntegerText.h"

#include <algorithm>
#include <limits>

namespace orvalis {

std::optional<int32_t> parseInteger(const QString& text) {
    qsizetype at = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        at = 1;
    if (at == text.size())
        return std::nullopt;
    // One more than the largest positive value, so that the lowest negative one fits.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Checked after each digit, so value stays below limit * 10 + 9 and a long run of digits
        // cannot overflow int64.
        if (value > limit)
            return std::nullopt;
    }
    // The value 2147483648 fits only as -2147483648; "2147483648" and "+2147483648" are refused.
    if (!negative && value == limit)
        return std::nullopt;
    return int32_t(negative ? -value : value);
}

QString conversionMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

std::optional<qint64> wholeNumber(const QString& text, qint64 minimum, qint64 maximum) {
    const auto value = parseInteger(text.trimmed());
    if (!value || *value < minimum || *value > maximum)
        return std::nullopt;
    return *value;
}

IntegerField integerField(const QString& text, uint32_t maximum) {
    // Digits only, so a sign, blanks or an empty text fail here with the conversion message.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digits)
        return {std::nullopt, conversionMessage(text)};
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    // A digit run too long for 64 bits clears ok. With maximum 255, "256" gives "'256' is out of
    // range 0 - 255".
    if (!ok || value > maximum)
        return {std::nullopt, QStringLiteral("'%1' is out of range 0 - %2").arg(text).arg(maximum)};
    return {uint32_t(value), {}};
}

} // namespace orvalis
