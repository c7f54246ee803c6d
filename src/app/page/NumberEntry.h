#pragma once
// Edits that take numbers: the keys they let through, and their text converted to a number the
// way every page converts it, with the conversion's message box when the text is not one.

#include <QString>
#include <optional>

class QLineEdit;

namespace orvalis {

// Lets through only `characters` and Backspace.
void acceptOnly(QLineEdit* edit, const QString& characters);
// Refuses characters from 128 up: names that go to the module one byte a character.
void refuseAbove127(QLineEdit* edit);

// A whole number (optional sign, decimal digits); otherwise shows "'text' is not a valid integer
// value" and gives nothing.
std::optional<int> integerValue(const QString& text);
// A decimal number with the locale's decimal separator (no group separators); otherwise shows
// "'text' is not a valid floating point value" and gives nothing.
std::optional<double> decimalValue(const QString& text);

} // namespace orvalis
