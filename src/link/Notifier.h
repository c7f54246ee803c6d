#pragma once
// How the link layer, which has no widgets, tells the user something: the main window plugs in
// its message box and its language choice.

#include <QString>
#include <functional>

namespace orvalis {

struct Notifier {
    std::function<void(const QString& text)> show;
    std::function<bool()> polish;

    void message(const QString& text) const {
        if (show)
            show(text);
    }
    // Picks the text of the interface language (Polish unless English was chosen).
    QString pick(const QString& polishText, const QString& englishText) const {
        return !polish || polish() ? polishText : englishText;
    }
};

} // namespace orvalis
