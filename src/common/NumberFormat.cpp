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
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Fifteen significant digits: as many as a double holds exactly, so 18.2 stays "18.2".
    return plain.toString(value, 'g', 15);
}

} // namespace orvalis
