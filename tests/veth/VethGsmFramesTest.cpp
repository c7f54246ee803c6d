// The thermostat's GSM status answer: the relay module's layout without the two Supla bytes, so
// its last byte read is the all-numbers flag.
#include "addons/GsmFrames.h"

#include <gtest/gtest.h>

namespace orvalis::gsm {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(VethGsmFrames, StatusEndsWithTheAllNumbersByte) {
    const Request request = readStatus(0x21, StatusLayout::WithoutSupla);
    EXPECT_EQ(request.frame, (Bytes{0x21, 0x34, 4, 0}));
    EXPECT_EQ(request.needBytes, 8);

    const Bytes answer{0x21, 0x34, 9, 1, 0x20, 0x00, 23, 1};
    const auto status = decodeStatus(answer, StatusLayout::WithoutSupla);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->useGsm);
    EXPECT_EQ(statusText(status->modemBits, status->simErrorBits), "Settings OK");
    EXPECT_EQ(status->signalQuality, 23);
    EXPECT_TRUE(status->allNumbersAccess);
    // One byte short is no answer; the relay layout needs its Supla bytes too.
    EXPECT_FALSE(decodeStatus(std::span(answer).first(7), StatusLayout::WithoutSupla));
    EXPECT_FALSE(decodeStatus(answer));
}

} // namespace
} // namespace orvalis::gsm
