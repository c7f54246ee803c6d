/*
 * Parses a decimal field that must be all ASCII digits and no larger than maximum, returning the
 * value or a message.
 */
#include "IntegerField.h"

#include <algorithm>

namespace orvalis {

IntegerField integerField(const QString& text, uint32_t maximum) {
    // Only ASCII digits pass, so a sign, a space or empty text gets the conversion message rather
    // than the range one.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digits)
        return {std::nullopt, conversionError(text)};
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    // A digit string too large for 64 bits fails to convert and gets the range message, as does
    // any value above maximum.
    if (!ok || value > maximum)
        return {std::nullopt, QStringLiteral("'%1' is out of range 0 - %2").arg(text).arg(maximum)};
    return {uint32_t(value), {}};
}

QString conversionError(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

} // namespace orvalis
