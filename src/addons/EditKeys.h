#pragma once
// The key filters of the network pages' edits. Backspace always passes.

class QLineEdit;
class QString;

namespace orvalis {

// Only the characters of `allowed` are typed.
void acceptOnlyKeys(QLineEdit* edit, const QString& allowed);
// The blank key types nothing.
void refuseBlankKey(QLineEdit* edit);
// Characters from 128 up type nothing: the module keeps such names in plain ASCII.
void refuseNonAsciiKeys(QLineEdit* edit);

} // namespace orvalis
