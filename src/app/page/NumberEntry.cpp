#include "NumberEntry.h"

#include "app/Dialogs.h"
#include "app/KeyFilter.h"

#include <QLineEdit>
#include <QLocale>

namespace orvalis {

void acceptOnly(QLineEdit* edit, const QString& characters) {
    filterKeyPress(edit, [characters](QChar& key) {
        if (key != QLatin1Char('\b') && !characters.contains(key))
            key = QChar();
    });
}

void refuseAbove127(QLineEdit* edit) {
    filterKeyPress(edit, [](QChar& key) {
        if (key.unicode() >= 128)
            key = QChar();
    });
}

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
