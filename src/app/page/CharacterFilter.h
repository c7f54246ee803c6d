#pragma once
// Edits that take only some characters. `keepOnlyCharacters` filters what is typed or pasted (a
// key filter alone lets a paste through); `acceptOnlyKeys` filters typed keys only, for the edits
// whose pastes have always gone in whole. Text set by code, a value from a module, is shown as it
// is either way.

#include <QChar>
#include <QString>
#include <functional>

class QLineEdit;

namespace orvalis {

// Characters of a user's change that `allowed` refuses are dropped; the rest go in.
void keepOnlyCharacters(QLineEdit* edit, std::function<bool(QChar)> allowed);

// A typed character that `allowed` refuses types nothing; Backspace always passes.
void acceptOnlyKeys(QLineEdit* edit, std::function<bool(QChar)> allowed);
// Only the characters of `characters` are typed; Backspace always passes.
void acceptOnlyKeys(QLineEdit* edit, const QString& characters);

// Enter in `edit` runs `command` (a Save, as its button does) and types nothing.
void onEnterKey(QLineEdit* edit, std::function<void()> command);

// The digits 0-9.
bool isDigit(QChar c);
// Characters that one byte of 7-bit ASCII holds.
bool isSevenBit(QChar c);
// Anything but the blank.
bool isNotBlank(QChar c);

} // namespace orvalis
