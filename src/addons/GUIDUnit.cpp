/*
 * A page with one edit holding a GUID as hex digits, plus Read and Save buttons. Every frame goes
 * to an address chosen from the GSM Supla page's Module field, which the opening page sets before
 * it shows this one. Showing the page clears the edit, applies captions and reads at once. Typed
 * keys pass a filter that allows only hex digits and turns a–f into capitals. Ctrl+V is caught
 * before that filter and replaced by a cleaned copy of the clipboard text.
 */
#include "GUIDUnit.h"

#include "GSMSuplaUnit.h"
#include "LANUnit.h"
#include "SuplaFrames.h"
#include "WIFIUnit.h"
#include "app/Dialogs.h"
#include "app/Forms.h"
#include "app/KeyFilter.h"
#include "app/OknoGlowne.h"
#include "app/page/Controls.h"
#include "app/page/PageCaptions.h"
#include "app/page/SaveConfirmation.h"
#include "app/page/AddonHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace orvalis {

using namespace supla;

namespace {

const CaptionRow captions[] = {
    {"", "GUID", "GUID"},
    {"ReadButton", "Odczytaj", "Read"},
    {"SaveButton", "Zapisz", "Save"},
};

} // namespace

TGUIDForm::TGUIDForm(QWidget* parent) : Page("GUIDForm", parent) {
    setWindowTitle(QStringLiteral("GUID"));
    GUIDEdit = place(new QLineEdit(this), QStringLiteral("GUIDEdit"), {10, 10, 330, 26});
    GUIDEdit->setAlignment(Qt::AlignCenter);
    // Two hex digits per byte, so a 16-byte GUID allows 32 characters.
    setTypingLimit(GUIDEdit, 2 * GuidBytes);
    ReadButton = place(new QPushButton(QStringLiteral("Read"), this), QStringLiteral("ReadButton"), {10, 46, 110, 28});
    SaveButton = place(new QPushButton(QStringLiteral("Save"), this), QStringLiteral("SaveButton"), {230, 46, 110, 28});
    filterKeyPress(GUIDEdit, [this](QChar& key) {
        // The capital is inserted directly and the key is nulled; the null then fails the check
        // below and stays swallowed.
        if (key >= u'a' && key <= u'f') {
            // Typed as its capital, so the edit only ever holds the digits a GUID is shown in.
            GUIDEdit->insert(QString(key.toUpper()));
            key = QChar();
        }
        // Any other key except backspace is dropped.
        const bool hexDigit = (key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'F');
        if (!hexDigit && key != u'\b')
            key = QChar();
    });
    // Seen before the key filter: pasted text is not typed, so the filter does not apply to it.
    previewKeys(GUIDEdit, [this](QKeyEvent* key) {
        // Other keys fall through to the edit and to the key filter.
        if (!key->matches(QKeySequence::Paste))
            return false;
        pasteGuid();
        // Returning true consumes the paste, so the edit's own paste does not also insert the raw
        // clipboard text.
        return true;
    });
    connect(ReadButton, &QPushButton::clicked, this, &TGUIDForm::ReadButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TGUIDForm::SaveButtonClick);
    fitToVisible();
}

// Any Module other than "WIFI" or "LAN", including an empty one before any page has set it,
// targets the add-on host's module.
uint8_t TGUIDForm::address() {
    const QString& module = forms().GSMSuplaForm->Module;
    if (module == QLatin1String("WIFI"))
        return forms().WIFIForm->WifiAddr;
    if (module == QLatin1String("LAN"))
        return forms().LANForm->LANAddr;
    return forms().addonHost->addonAddress();
}

void TGUIDForm::FormShow() {
    GUIDEdit->clear();
    applyPageCaptions(this, captions);
    ReadButtonClick();
}

void TGUIDForm::ReadButtonClick() {
    const HandlerScope scope = handler();
    // With no decoded answer the edit keeps its text, which is empty when the call comes from
    // FormShow.
    if (const auto credentials = askDecoded(readCredentials(address(), LongReadTimeout), decodeCredentials))
        GUIDEdit->setText(guidText(credentials->guid));
}

void TGUIDForm::SaveButtonClick() {
    const HandlerScope scope = handler();
    // While "Save OK" stands in the edit, Save writes the GUID written last again.
    const QString typed = valueToSave(GUIDEdit);
    const auto guid = parseGuid(typed);
    // Text that does not parse is named in an error message, and nothing is sent.
    if (!guid) {
        showMessage(text("GUID: „%1” to nie 32 cyfry szesnastkowe (0–9, A–F).",
                         "GUID: '%1' is not 32 hexadecimal digits (0–9, A–F).")
                        .arg(typed),
                    Dialogs::Icon::Error);
        return;
    }
    // The confirmation appears only when the module answered; it keeps `typed` for valueToSave to
    // use on the next Save.
    if (ask(writeGuid(address(), *guid)).answered())
        showSaveConfirmation(GUIDEdit, typed, QStringLiteral("Save OK"));
}

void TGUIDForm::pasteGuid() {
    // The cleaned text replaces the whole edit, not the selection or cursor position.
    setTextUncut(GUIDEdit, cleanPastedGuid(QGuiApplication::clipboard()->text()));
}

} // namespace orvalis
