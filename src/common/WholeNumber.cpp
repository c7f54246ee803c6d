/*
 * Accepts trimmed decimal text only when toLongLong parses it and it lies within minimum … maximum
 * inclusive.
 */
#include "WholeNumber.h"

namespace orvalis {

std::optional<qint64> wholeNumber(const QString& text, qint64 minimum, qint64 maximum) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace orvalis
