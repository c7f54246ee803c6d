#pragma once
// Captions of a page that sets them itself each time it is shown, in the interface language in
// force, from its rows of data (the pages UpdateLanguage does not switch).

#include "app/Language.h"

#include <span>

class QWidget;

namespace orvalis {

void applyPageCaptions(QWidget* page, std::span<const CaptionRow> rows);

} // namespace orvalis
