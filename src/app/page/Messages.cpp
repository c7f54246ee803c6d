/*
 * languageText picks the language at each call, so a switch of language shows in the next message.
 */
#include "Messages.h"

#include "app/Dialogs.h"
#include "app/Language.h"

namespace orvalis {

void showNoCommunication() {
    // Not passed through languageText, so the text is the same in both languages.
    showMessage(QStringLiteral("Brak komunikacji"));
}

QString savedText() {
    return languageText("Zapisano", "Save OK");
}

QString connectErrorText() {
    return languageText("Błąd połączenia", "Connect error");
}

} // namespace orvalis
