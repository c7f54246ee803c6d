#pragma once
// The VELM page opened from the main window and driven against the simulator, over loopback TCP
// or over the paced pseudo-terminal of the COM link.

#include "support/FormsFixture.h"

#include "Bus.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "VelmModel.h"
#include "modules/velm/VELMUnit.h"

#include <QColor>
#include <memory>

class QPushButton;

namespace orvalis::test {

using Bytes = std::vector<uint8_t>;

class VelmPageFixture : public FormsFixture {
protected:
    enum class Line { Tcp, Com };

    // Serves `busText` and opens the page from the main window in `language` ("ENG" or "POL").
    void open(const char* busText, Line line = Line::Tcp, const char* language = "ENG");
    // Places a module built by the test (instead of a bus-file line) before open().
    void place(std::unique_ptr<sim::Module> module);

    sim::VelmModel& model(int number = 0) { return *bus.model<sim::VelmModel>(uint8_t(0x10 + number)); }

    void connectModule(int number = 0);
    void press(const char* button);
    QPushButton* button(const char* name);
    QString label(const char* name);
    bool shown(const char* name);
    QColor lamp(const char* name);
    // "Image1" shows the up picture, the down picture, or none.
    enum class Picture { None, Up, Down, Other };
    Picture picture(int blind);

    // Requests on the bus since the last clear, each as sent (checksum included).
    std::vector<Bytes> requests();
    // The commands of those requests, in order.
    Bytes commands();
    void clearLog() { bus.log().clear(); }

    TVELMForm* page = nullptr;
    sim::Bus bus;
    qint64 nowMs = 0;

private:
    std::unique_ptr<sim::TcpTransport> tcp;
    std::unique_ptr<sim::PtyTransport> pty;
};

// The bytes with their checksum appended.
Bytes framed(std::initializer_list<uint8_t> bytes);

} // namespace orvalis::test
