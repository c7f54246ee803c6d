#pragma once
// An edit's text converted to a number the way every page converts it, with the conversion's
// message box when the text is not one.

#include <QString>
#include <optional>

namespace orvalis {

// A whole number (`parseInteger`: optional sign, decimal digits), blanks around it allowed;
// otherwise shows "'text' is not a valid integer value" and gives nothing.
std::optional<int> integerValue(const QString& text);
// The same with no blanks allowed around the number, as the VELM channel edits have always taken it.
std::optional<int> exactIntegerValue(const QString& text);
// A decimal number with the locale's decimal separator (no group separators); otherwise shows
// "'text' is not a valid floating point value" and gives nothing.
std::optional<double> decimalValue(const QString& text);

} // namespace orvalis
