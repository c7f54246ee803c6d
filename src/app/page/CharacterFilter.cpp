/*
 * Restricts what line edits take, in two ways. keepOnlyCharacters cleans the text after each user
 * edit and puts the cursor back in place. acceptOnlyKeys and onEnterKey act on key presses through
 * filterKeyPress, and turn a key into nothing by setting it to a null QChar. The predicates at the
 * end are the usual tests handed to them.
 */
#include "CharacterFilter.h"

#include "app/KeyFilter.h"

#include <QLineEdit>

namespace orvalis {

void keepOnlyCharacters(QLineEdit* edit, std::function<bool(QChar)> allowed) {
    // textEdited comes for the user's changes only, typed or pasted; a validator would also
    // rewrite text set by code, and a module's value must be shown as it came.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, allowed = std::move(allowed)](const QString& text) {
        const int cursor = edit->cursorPosition();
        QString kept;
        kept.reserve(text.size());
        // Counts the kept characters left of the cursor: "1a23" with the cursor at 3 and digits
        // allowed gives "123" with the cursor at 2, still after "2".
        int keptBeforeCursor = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!allowed(text.at(i)))
                continue;
            kept.append(text.at(i));
            if (i < cursor)
                ++keptBeforeCursor;
        }
        // setText emits textChanged, not textEdited, so this handler does not run again on its own
        // result.
        if (kept == text)
            return;
        edit->setText(kept);
        edit->setCursorPosition(keptBeforeCursor);
    });
}

void acceptOnlyKeys(QLineEdit* edit, std::function<bool(QChar)> allowed) {
    filterKeyPress(edit, [allowed = std::move(allowed)](QChar& key) {
        // Backspace arrives as '\b' and is let through even when `allowed` refuses it.
        if (key != QLatin1Char('\b') && !allowed(key))
            key = QChar();
    });
}

void acceptOnlyKeys(QLineEdit* edit, const QString& characters) {
    acceptOnlyKeys(edit, [characters](QChar c) { return characters.contains(c); });
}

void onEnterKey(QLineEdit* edit, std::function<void()> command) {
    filterKeyPress(edit, [command = std::move(command)](QChar& key) {
        if (key == QLatin1Char('\r')) {
            // The key is blanked before the command runs, so the edit never receives the Enter.
            key = QChar();
            command();
        }
    });
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSevenBit(QChar c) {
    return c.unicode() < 128;
}

bool isNotBlank(QChar c) {
    return c != QLatin1Char(' ');
}

} // namespace orvalis
