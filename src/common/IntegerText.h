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

// A typed number checked before anything is sent: the number of `text` (blanks around it
// allowed) when it lies in `minimum` … `maximum`; none for an empty or non-numeric text or one
// out of range. The page names the field in its own message, and what was typed stays.
std::optional<qint64> wholeNumber(const QString& text, qint64 minimum, qint64 maximum);

// A number sent to a module in a field of fixed width: digits only, 0 … `maximum`. A value wider
// than its field stops the command too, rather than being cut to its low bytes.
struct IntegerField {
    std::optional<uint32_t> value;
    // Why there is no value: the message that stops the command.
    QString message;
};
IntegerField integerField(const QString& text, uint32_t maximum);

} // namespace orvalis
