// The Intel HEX reader with both record-size limits; every record it accepts must become a
// programming request that fits its carrier and carries a valid checksum.

#include "firmware/IntelHex.h"
#include "link/Frame.h"

#include <cstdlib>

using namespace orvalis;

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

void readAs(QByteArrayView text, HexCarrier carrier, size_t limit) {
    const HexReadResult result = parseIntelHex(text, carrier);
    if (!result.ok()) {
        (void)describe(result.problem, true);
        (void)describe(result.problem, false);
        return;
    }
    for (const HexDataRecord& record : result.image.records) {
        const std::vector<uint8_t> request = programmingRequest(0x10, record);
        check(request.size() <= limit);
        check(request.size() >= 3 && request[2] == request.size());
        check(CheckCRC(request));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    readAs(text, HexCarrier::Frame, 255);
    readAs(text, HexCarrier::UsbReport, 64);
    return 0;
}
