/*
 * Three key filters for a line edit, each installed through filterKeyPress; a refused key is
 * replaced by a null QChar, so it types nothing.
 */
#include "EditKeys.h"

#include "app/KeyFilter.h"

#include <QLineEdit>

namespace orvalis {

namespace {
constexpr QChar Backspace = u'\b';
} // namespace

void acceptOnlyKeys(QLineEdit* edit, const QString& allowed) {
    // Backspace passes even when `allowed` does not contain it.
    filterKeyPress(edit, [allowed](QChar& key) {
        if (key != Backspace && !allowed.contains(key))
            key = QChar();
    });
}

void refuseBlankKey(QLineEdit* edit) {
    filterKeyPress(edit, [](QChar& key) {
        if (key == u' ')
            key = QChar();
    });
}

void refuseNonAsciiKeys(QLineEdit* edit) {
    filterKeyPress(edit, [](QChar& key) {
        if (key.unicode() >= 128)
            key = QChar();
    });
}

} // namespace orvalis
