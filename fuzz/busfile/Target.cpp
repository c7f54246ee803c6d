// The bus file parser with any text; every module it places then answers the firmware version
// request with one whole frame.

#include "Bus.h"
#include "BusFile.h"
#include "SimFrame.h"
#include "link/Frame.h"
#include "support/Application.h"
#include "support/Check.h"

using namespace orvalis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    sim::Bus bus;
    QString error;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::require(sim::loadBus(bus, text, &error) || !error.isEmpty(), "a refused bus file is named a reason");
    for (int address = 0; address < 256; ++address) {
        if (!bus.module(uint8_t(address)))
            continue;
        const sim::Bytes request = sim::makeFrame(uint8_t(address), 0x00);
        const sim::Response response = bus.handle(request, QStringLiteral("fuzz"));
        const sim::Bytes answer = response.joined();
        fuzz::require(answer.empty() || (answer.size() >= 4 && answer[2] == answer.size() && CheckCRC(answer)),
                      "a module answers with one whole frame");
    }
    return 0;
}
