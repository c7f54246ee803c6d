#pragma once
// How the link layer, which has no widgets, tells the user something: the main window plugs in
// its message box and its language choice.

#include <QString>
#include <functional>

namespace orvalis {

struct Notifier {
    std::function<void(const QString& text)> show;
    // A failure the user must see as one (an error icon); plain `show` where it is not set.
    std::function<void(const QString& text)> showError;
    std::function<bool()> polish;

    void message(const QString& text) const {
        if (show)
            show(text);
    }
    void error(const QString& text) const {
        if (showError)
            showError(text);
        else
            message(text);
    }
    // Picks the text of the interface language (Polish unless English was chosen).
    QString pick(const QString& polishText, const QString& englishText) const {
        return !polish || polish() ? polishText : englishText;
    }
};

} // namespace orvalis
