#include "link/Frame.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace orvalis;

namespace {

struct ChecksumCase {
    const char* what;
    std::vector<uint8_t> frame; // bytes 0 … L-2
    uint8_t checksum;
};

const ChecksumCase checksumCases[] = {
    {"firmware version of VELM 0", {0x10, 0x00, 0x04}, 0x96},
    {"read device address, VELM", {0x10, 0x40, 0x04}, 0x56},
    {"save device address 3, VETH", {0x20, 0x41, 0x05, 0x03}, 0x43},
    {"firmware version of VEAS 2", {0xC2, 0x00, 0x04}, 0xE4},
    {"firmware version of VEXC", {0x90, 0x00, 0x04}, 0x16},
    // XOR result 0x00 is below 0x55: the subtraction wraps to 0xAB.
    {"wrapping subtraction", {0xFF ^ 0x04 ^ 0x00, 0x00, 0x04}, 0xAB},
};

} // namespace

TEST(Checksum, WorkedExamples) {
    for (const ChecksumCase& c : checksumCases) {
        std::vector<uint8_t> frame = c.frame;
        frame.push_back(0xEE); // a stale checksum byte, not part of the XOR
        const std::vector<uint8_t> before = frame;
        EXPECT_EQ(MakeCRC(frame), c.checksum) << c.what;
        EXPECT_EQ(frame, before) << c.what << ": the caller's buffer must stay as it was";
        frame.back() = c.checksum;
        EXPECT_TRUE(CheckCRC(frame)) << c.what;
        frame[1] ^= 0x01;
        EXPECT_FALSE(CheckCRC(frame)) << c.what << ": a changed byte must change the checksum";
    }
}

TEST(Checksum, NeverReadsOutsideTheBuffer) {
    // Length bytes that cover nothing, or point past the bytes there are.
    const std::vector<std::vector<uint8_t>> frames = {
        {}, {0x10}, {0x10, 0x00}, {0x10, 0x00, 0x00}, {0x10, 0x00, 0x01},
        {0x10, 0x00, 0x05, 0x00}, {0x10, 0x00, 0xFF, 0x01, 0x02},
    };
    for (const auto& bytes : frames) {
        // An exactly sized heap copy lets the sanitizer catch a read past the end.
        std::vector<uint8_t> frame(bytes);
        EXPECT_FALSE(CheckCRC(frame)) << frame.size();
        (void)MakeCRC(frame);
    }
}

TEST(AddressByte, FamilyBasePlusModuleNumber) {
    EXPECT_EQ(addressByte(Family::VELM, 0), 0x10);
    EXPECT_EQ(addressByte(Family::VELM, 16), 0x20); // the byte of VETH module 0
    EXPECT_EQ(addressByte(Family::VEAS, 2), 0xC2);
    EXPECT_EQ(addressByte(Family::VEAS, 16), 0xD0);
    EXPECT_EQ(addressByte(Family::VEXC, 0), 0x90);
    // Numbers no page passes still wrap at 256 without a signed overflow.
    EXPECT_EQ(addressByte(Family::VEAS, std::numeric_limits<int>::max()), 0xBF);
    EXPECT_EQ(addressByte(Family::VELM, std::numeric_limits<int>::min()), 0x10);
    EXPECT_EQ(addressByte(Family::VELM, -1), 0x0F);
}

TEST(HexDump, TwoUpperCaseDigitsAndABlankPerByte) {
    const uint8_t bytes[] = {0x10, 0x40, 0x04, 0x56};
    EXPECT_EQ(hexDump(bytes), QStringLiteral("10 40 04 56 "));
    const uint8_t high[] = {0xab, 0x0f};
    EXPECT_EQ(hexDump(high), QStringLiteral("AB 0F "));
    EXPECT_EQ(hexDump({}), QString());
}
