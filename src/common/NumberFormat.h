#pragma once
// Numbers as the pages show them: the general floating-point form (shortest digits, no trailing
// zeros, no thousands separator, ASCII digits and minus) with the decimal separator of the current
// locale.

#include <QLocale>
#include <QString>

namespace orvalis {

// `value` rounded half away from zero to `decimals` places.
double roundTo(double value, int decimals);
// `value` rounded to `decimals` places, a tie going to the even digit.
double roundHalfEvenTo(double value, int decimals);

// 18.2 → "18.2" (or "18,2" in a locale with a decimal comma), 16.0 → "16".
QString formatGeneral(double value, const QLocale& locale = QLocale());

} // namespace orvalis
