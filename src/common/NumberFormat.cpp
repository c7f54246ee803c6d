#include "NumberFormat.h"

#include <cmath>

namespace orvalis {

double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double roundHalfEvenTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // nearbyint follows the default rounding mode, round to nearest with ties to even.
    return std::nearbyint(value * scale) / scale;
}

QString formatGeneral(double value, const QLocale& locale) {
    // Fifteen significant digits: as many as a double holds exactly, so 18.2 stays "18.2". Only
    // the decimal separator is the locale's: the digits and the minus stay ASCII (some locales
    // have a minus of their own), there is no group separator, and zero has no sign.
    QString text = QString::number(value == 0 ? 0.0 : value, 'g', 15);
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

} // namespace orvalis
