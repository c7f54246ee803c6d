// The Intel HEX reader with both record-size limits; every record it accepts must become a
// programming request that fits its carrier and carries a valid checksum.

#include "firmware/IntelHex.h"
#include "link/Frame.h"

#include "support/Check.h"

using namespace orvalis;

namespace {

void readAs(QByteArrayView text, HexCarrier carrier, size_t limit) {
    const HexReadResult result = parseIntelHex(text, carrier);
    if (!result.ok()) {
        (void)describe(result.problem, true);
        (void)describe(result.problem, false);
        return;
    }
    for (const HexDataRecord& record : result.image.records) {
        const std::vector<uint8_t> request = programmingRequest(0x10, record);
        fuzz::require(request.size() <= limit, "a programming request fits its carrier");
        fuzz::require(request.size() >= 3 && request[2] == request.size(),
                      "a programming request holds the length its length byte states");
        fuzz::require(CheckCRC(request), "a programming request carries its checksum");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    readAs(text, HexCarrier::Frame, 255);
    readAs(text, HexCarrier::UsbReport, 64);
    return 0;
}
