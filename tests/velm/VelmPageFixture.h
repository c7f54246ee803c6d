#pragma once
// The VELM page opened from the main window and driven against the simulator, over loopback TCP
// or over the paced pseudo-terminal of the COM link.

#include "support/SimPageFixture.h"

#include "VelmModel.h"
#include "modules/velm/VELMUnit.h"

#include <QColor>

namespace orvalis::test {

class VelmPageFixture : public SimPageFixture {
protected:
    // Serves `busText` and opens the page from the main window in `language` ("ENG" or "POL").
    void open(const char* busText, Line line = Line::Tcp, const char* language = "ENG");

    sim::VelmModel& model(int number = 0) { return *bus.model<sim::VelmModel>(uint8_t(0x10 + number)); }

    void connectModule(int number = 0);
    QColor lamp(const char* name);
    // "Image1" shows the up picture, the down picture, or none.
    enum class Picture { None, Up, Down, Other };
    Picture picture(int blind);

    TVELMForm* page = nullptr;
};

} // namespace orvalis::test
