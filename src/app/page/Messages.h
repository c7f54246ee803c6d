#pragma once
// Texts that several pages show alike, so that each stands in one place.

#include <QString>

namespace orvalis {

// "Brak komunikacji" in a message box: a command got no answer. Polish in both languages, as the
// pages have always shown it.
void showNoCommunication();

// "Zapisano" / "Save OK" after a write, in the interface language in force.
QString savedText();

// "Błąd połączenia" / "Connect error" on a page's identification line when Connect got no answer.
QString connectErrorText();

} // namespace orvalis
