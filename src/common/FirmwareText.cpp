#include "FirmwareText.h"

namespace orvalis {

QString firmwareText(uint8_t major, uint8_t minor) {
    return QStringLiteral("%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

} // namespace orvalis
