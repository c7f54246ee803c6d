#include "NumberEntry.h"

#include "app/Dialogs.h"

#include <QLocale>

namespace orvalis {

std::optional<int> integerValue(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (ok)
        return value;
    showMessage(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return std::nullopt;
}

std::optional<double> decimalValue(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (ok)
        return value;
    showMessage(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return std::nullopt;
}

} // namespace orvalis
