#pragma once
// Edits that accept only some characters. A key filter sees typed keys only; this rule holds for
// every change the user makes, pasted or dropped text included. Text the page sets (a value a
// module sent) is shown as it came, and its characters stay when the user edits around them.

#include <QChar>
#include <functional>

class QLineEdit;

namespace orvalis {

// Characters the user adds to `edit` that `allowed` refuses are dropped.
void acceptOnly(QLineEdit* edit, std::function<bool(QChar)> allowed);

// Digits only: the time and number fields.
bool isDigit(QChar c);
// Seven-bit characters only: names the module keeps in ASCII.
bool isAscii(QChar c);

} // namespace orvalis
