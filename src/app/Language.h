#pragma once
// Captions of a window in both languages, kept as data beside the window they belong to.

#include <QString>
#include <span>

class QWidget;

namespace orvalis {

// "POL" selects Polish; any other value English.
bool isPolish(const QString& language);

// One control's caption. An empty control name means the window's own caption; a null text
// leaves the caption as it is in that language.
struct CaptionRow {
    const char* control;
    const char* polish;
    const char* english;
};

// Sets the captions of `window`'s controls, found by objectName: a button's or label's text, a
// group box's title, the window's title.
void applyCaptions(QWidget* window, std::span<const CaptionRow> rows, bool polish);

} // namespace orvalis
