/*
 * Each converter shows its own message box and returns nullopt, so a caller only has to stop on an
 * empty result.
 */
#include "NumberEntry.h"

#include "app/Dialogs.h"
#include "common/IntegerText.h"

#include <QLocale>

namespace orvalis {

std::optional<int> integerValue(const QString& text) {
    // " 12 " gives 12 here, while exactIntegerValue refuses it.
    const auto value = parseInteger(text.trimmed());
    if (!value)
        showMessage(conversionMessage(text));
    return value;
}

std::optional<int> exactIntegerValue(const QString& text) {
    const auto value = parseInteger(text);
    if (!value)
        showMessage(conversionMessage(text));
    return value;
}

std::optional<double> decimalValue(const QString& text) {
    QLocale locale;
    // In a locale whose group separator is ',', "1,000" fails instead of being read as 1000.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (ok)
        return value;
    showMessage(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return std::nullopt;
}

} // namespace orvalis
