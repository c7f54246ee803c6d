#pragma once
// A whole number typed into an edit, checked before anything is sent: an empty or non-numeric
// text, or one outside the range the module's field holds, is refused with a message naming the
// field, and what was typed stays.

#include <QString>
#include <optional>

namespace orvalis {

// The decimal whole number in `text` (blanks around it allowed, one leading sign), when it lies
// in `minimum` … `maximum`; none otherwise.
std::optional<qint64> wholeNumber(const QString& text, qint64 minimum, qint64 maximum);

} // namespace orvalis
