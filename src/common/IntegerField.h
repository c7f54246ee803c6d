#pragma once
// A number typed into an edit and sent to a module in a field of fixed width. A text that is not
// a decimal integer stops the command with the message pages have always shown; a value wider
// than its field stops it too, rather than being cut to its low bytes.

#include <QString>
#include <cstdint>
#include <optional>

namespace orvalis {

struct IntegerField {
    std::optional<uint32_t> value;
    // Why there is no value: the message that stops the command.
    QString message;
};

// The decimal integer of `text` from 0 to `maximum`.
IntegerField integerField(const QString& text, uint32_t maximum);

// "'abc' is not a valid integer value".
QString conversionError(const QString& text);

} // namespace orvalis
