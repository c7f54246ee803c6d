// The command helper through the real exchange: a scripted module answers the request with the
// input's bytes, in pieces the input chooses, over the polled (D2XX) or the report (USB HID)
// receive. What ask() hands the page must be bytes of this answer only, at least the bytes the
// decoder reads and never the checksum; the decoder behind the command then takes them.

#include "common/Command.h"
#include "link/Frame.h"
#include "support/Application.h"
#include "support/Check.h"
#include "support/Decoders.h"
#include "support/Input.h"
#include "support/ScriptedLink.h"

#include <deque>

using namespace orvalis;

namespace {} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static fuzz::ScriptedLink link;
    static Exchange exchange;

    fuzz::Input input(data, size);
    const uint8_t choices = input.byte();
    const int which = input.byte();
    const int number = input.integer();
    Request request = makeRequest(0x10, 0x40, {}, 1 + input.byte() % 20);
    request.needBytes = input.byte() % 64;
    if (choices & 1)
        request.expectCommand = input.byte();
    if (choices & 2)
        request.arrived = Request::Arrived::AnyBytes;
    const bool usb = choices & 4;

    std::deque<std::vector<uint8_t>> pieces;
    while (input.left() > 0) {
        const std::span<const uint8_t> piece = input.take(1 + input.byte() % 32);
        pieces.emplace_back(piece.begin(), piece.end());
    }
    link.script(std::move(pieces));
    exchange.Polaczenie = usb ? QStringLiteral("USB") : QStringLiteral("D2XX");
    exchange.setUsbLink(&link);
    exchange.setD2xxLink(&link);

    const Reply reply = ask(exchange, request);
    fuzz::require(CheckCRC(link.written()), "the request goes out with its checksum");
    const size_t received = size_t(exchange.receivedCount());
    fuzz::require(reply.arrived.size() <= received, "what arrived is no more than was received");
    if (reply.answered()) {
        const Exchange::Buffer& buffer = exchange.TBuff;
        fuzz::require(reply.bytes.data() == buffer.data(), "an answer starts at the frame's first byte");
        fuzz::require(reply.bytes.size() >= size_t(request.needBytes), "an answer holds every byte the decoder reads");
        // Bytes of this receive before the frame's checksum: none left from before, never the checksum.
        fuzz::require(reply.bytes.size() <= received, "an answer holds only received bytes");
        fuzz::require(reply.bytes.empty() || reply.bytes.size() < buffer[2], "an answer stops before the checksum");
        if (request.expectCommand)
            fuzz::require(buffer[1] == *request.expectCommand, "an answer carries the code asked for");
        fuzz::decode(which, reply.bytes, number);
    }
    return 0;
}
