// The simulated bus of the default bus file answering any request frames, whole or cut into
// pieces on a byte stream: every answer without a fault is one whole frame with the right
// length and checksum.

#include "Bus.h"
#include "BusFile.h"
#include "Endpoint.h"
#include "link/Frame.h"
#include "support/Application.h"
#include "support/Check.h"
#include "support/Input.h"

using namespace orvalis;

namespace {

void checkWhole(const sim::Response& response) {
    if (response.chunks.empty())
        return;
    const sim::Bytes frame = response.joined();
    fuzz::require(frame.size() >= 4 && frame[2] == frame.size() && CheckCRC(frame), "an answer is one whole frame");
    fuzz::require(!response.dropAfter, "an answer without a fault keeps the connection");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    sim::Bus bus;
    qint64 clock = 0;
    bus.setClock([&clock] { return clock; });
    QString error;
    fuzz::require(sim::loadBus(bus, sim::defaultBusText(), &error), "the default bus loads");
    sim::Endpoint endpoint(bus, QStringLiteral("fuzz"));

    fuzz::Input input(data, size);
    while (input.left() > 0) {
        const uint8_t how = input.byte();
        clock += 100 * (how >> 4);
        const std::span<const uint8_t> piece = input.take(how & 0x0F ? (how & 0x0F) + 3 : 3 + input.byte());
        std::vector<uint8_t> frame(piece.begin(), piece.end());
        if (how & 0x04 && frame.size() >= 4) {
            // A well-formed request, so the fuzzer reaches the modules behind the checksum test.
            frame[2] = uint8_t(std::min<size_t>(frame.size(), 255));
            frame.resize(frame[2]);
            frame.back() = MakeCRC(frame);
        }
        if (how & 0x08) {
            for (const sim::Response& response : endpoint.feed(frame))
                checkWhole(response);
        } else {
            checkWhole(bus.handle(frame, QStringLiteral("fuzz")));
        }
    }
    return 0;
}
