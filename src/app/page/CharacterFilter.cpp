#include "CharacterFilter.h"

#include <QLineEdit>

namespace orvalis {

void keepOnlyCharacters(QLineEdit* edit, std::function<bool(QChar)> allowed) {
    // textEdited comes for the user's changes only, typed or pasted; a validator would also
    // rewrite text set by code, and a module's value must be shown as it came.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, allowed = std::move(allowed)](const QString& text) {
        const int cursor = edit->cursorPosition();
        QString kept;
        kept.reserve(text.size());
        int keptBeforeCursor = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!allowed(text.at(i)))
                continue;
            kept.append(text.at(i));
            if (i < cursor)
                ++keptBeforeCursor;
        }
        if (kept == text)
            return;
        edit->setText(kept);
        edit->setCursorPosition(keptBeforeCursor);
    });
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSevenBit(QChar c) {
    return c.unicode() < 128;
}

} // namespace orvalis
