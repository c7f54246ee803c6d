/*
 * Applies a page's caption rows, in Polish when the main form's language says so.
 */
#include "PageCaptions.h"

#include "app/Forms.h"
#include "app/OknoGlowne.h"

namespace orvalis {

void applyPageCaptions(QWidget* page, std::span<const CaptionRow> rows) {
    applyCaptions(page, rows, isPolish(forms().Form1->Language));
}

} // namespace orvalis
