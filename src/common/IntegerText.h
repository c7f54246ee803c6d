#pragma once
// Whole numbers typed into a page's edits. Every page converts them the same way and, when the
// text is no number, shows the same message and sends nothing.

#include <QString>
#include <cstdint>
#include <optional>

namespace orvalis {

// An optional sign and decimal digits, nothing else (no blanks, no thousands or locale
// separators), within signed 32 bits; none otherwise.
std::optional<int32_t> parseInteger(const QString& text);

// The message for an edit whose text `text` is not such a number.
QString conversionMessage(const QString& text);

} // namespace orvalis
