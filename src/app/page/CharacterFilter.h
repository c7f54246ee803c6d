#pragma once
// Edits that take only some characters, whether typed or pasted (a key filter alone lets a paste
// through). Text set by code, a value from a module, is shown as it is.

#include <QChar>
#include <functional>

class QLineEdit;

namespace orvalis {

// Characters of a user's change that `allowed` refuses are dropped; the rest go in.
void keepOnlyCharacters(QLineEdit* edit, std::function<bool(QChar)> allowed);

// The digits 0-9.
bool isDigit(QChar c);
// Characters that one byte of 7-bit ASCII holds.
bool isSevenBit(QChar c);

} // namespace orvalis
