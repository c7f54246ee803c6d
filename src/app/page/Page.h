#pragma once
// The base of every module page: a dialog created once and shown modally many times. It gives a
// page its show and close steps, the interface language, one-line commands over the main
// window's exchange, sizing to the visible controls and dragging by the background.

#include "app/Language.h"
#include "common/Command.h"

#include <QDialog>

namespace orvalis {

class Exchange;

class Page : public QDialog {
    Q_OBJECT
public:
    explicit Page(const char* objectName, QWidget* parent = nullptr);

    // Runs each time the page is shown: a page resets itself here, since its controls otherwise
    // keep their contents between showings.
    virtual void FormShow() {}
    // Runs each time the page is closed, however it is closed.
    virtual void FormClose() {}

protected:
    // The text of the interface language in force, picked when it is written.
    static QString text(const char* polishText, const char* englishText) {
        return languageText(polishText, englishText);
    }

    static Exchange& exchange();
    // The family this page belongs to, whose table names the frames it sends.
    QString family() const;
    Reply ask(const Request& request) const {
        const AskerScope asker(exchange(), family());
        return orvalis::ask(exchange(), request);
    }
    // Asks, and decodes the answer's bytes if the module answered; nothing otherwise.
    template <class Decode> auto askDecoded(const Request& request, Decode decode) const {
        const AskerScope asker(exchange(), family());
        return orvalis::askDecoded(exchange(), request, decode);
    }
    Reply askUntilCommand(const Request& request) const {
        const AskerScope asker(exchange(), family());
        return orvalis::askUntilCommand(exchange(), request);
    }
    // Open for the whole of a command handler: the serial port closes when it ends, and the
    // frames it sends are named from this page's family.
    [[nodiscard]] HandlerScope handler(HandlerScope::Close close = HandlerScope::Close::SerialPort) const;

    // Fixes the window's size to hold every visible control, with a margin right and below.
    void fitToVisible(int margin = 10);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace orvalis
