#pragma once
// Captions of a window in both languages, kept as data beside the window they belong to.

#include <QString>
#include <span>

class QWidget;

namespace orvalis {

// "POL" selects Polish; any other value English.
bool isPolish(const QString& language);

// The text of the interface language in force, for texts written at run time (messages, status
// labels): picked at the moment it is shown.
QString languageText(const char* polish, const char* english);

// One control's caption. An empty control name means the window's own caption; a null text
// leaves the caption as it is in that language.
struct CaptionRow {
    const char* control;
    const char* polish;
    const char* english;
};

// Sets the captions of `window`'s controls, found by objectName: a button's or label's text, a
// group box's title, the window's title. A text of several lines is an item list: a combo box's
// items are replaced by the lines (its selection is cleared with them); in a group box of radio
// buttons each line captions the button in its place, an empty line leaving that one as it is.
void applyCaptions(QWidget* window, std::span<const CaptionRow> rows, bool polish);

// The caption rows of one window, which is found by its objectName ("Form1", "SettingsForm",
// "VELMForm").
struct WindowCaptions {
    const char* window;
    std::span<const CaptionRow> rows;
};

// The rows of every window that switches language with the connection dialog (LanguageTables.cpp).
std::span<const WindowCaptions> captionTables();

// Applies the rows of every window that exists now; windows not built yet are passed over.
void applyCaptionTables(bool polish);

} // namespace orvalis
