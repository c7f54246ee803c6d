#pragma once
// A module page opened from the main window's family button and driven against the simulator,
// over loopback TCP or over the paced pseudo-terminal of the COM link.

#include "FormsFixture.h"

#include "Bus.h"
#include "PtyTransport.h"
#include "TcpTransport.h"

#include <functional>
#include <memory>

class QDialog;
class QPushButton;

namespace orvalis::test {

class AcceptingDialogs;

using Bytes = std::vector<uint8_t>;

class SimPageFixture : public FormsFixture {
protected:
    enum class Line { Tcp, Com };

    // Serves `busText` over `line` and starts the windows with the interface `language` ("ENG" or
    // "POL"); the test then opens its page from the main window and sets `pageWindow`.
    Forms& serve(const char* busText, Line line, const char* language);
    // Presses a family button of the main window and checks that it opened `page`, which the
    // control helpers below then search.
    void openFrom(QPushButton* familyButton, QWidget* page);
    // Places a module built by the test (instead of a bus-file line) before serving.
    void place(std::unique_ptr<sim::Module> module);

    // Controls of `pageWindow`, found by objectName.
    void press(const char* button);
    QPushButton* button(const char* name);
    QString label(const char* name);
    bool shown(const char* name);
    // Presses `button` through `answering` with the service password refused, then accepted.
    // Refused, the password dialog alone opens (`whileRefused` may check what else stayed as it
    // was); the window that opened behind the accepted password is returned, null for none.
    QDialog* openBehindPassword(AcceptingDialogs& answering, const char* button,
                                const std::function<void()>& whileRefused = {});

    // Requests on the bus since the last clear, each as sent (checksum included).
    std::vector<Bytes> requests();
    // The commands of those requests, in order.
    Bytes commands();
    void clearLog() { bus.log().clear(); }

    QWidget* pageWindow = nullptr;
    sim::Bus bus;
    qint64 nowMs = 0;

private:
    std::unique_ptr<sim::TcpTransport> tcp;
    std::unique_ptr<sim::PtyTransport> pty;
};

// The bytes with their checksum appended.
Bytes framed(std::initializer_list<uint8_t> bytes);

} // namespace orvalis::test
