// The thermostat: identification of both variants and the code= option, channel names by index,
// and the two status layouts byte by byte.
#include "VethModel.h"
#include "SimTestSupport.h"
#include "link/Frame.h"

#include <gtest/gtest.h>

namespace orvalis::sim::test {
namespace {

// Builds a request frame with its length byte set to payload + 4 and the checksum written into a
// trailing slot that starts as zero.
Bytes request(uint8_t address, uint8_t command, std::initializer_list<uint8_t> payload = {}) {
    Bytes frame{address, command, uint8_t(payload.size() + 4)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0);
    frame.back() = MakeCRC(frame);
    return frame;
}

TEST(Veth, VersionNamesChannelsAndVariant) {
    BusFixture f("VETH 0 VETH_02GD fw=1.5\nVETH 1 VETH_08W\nVETH 2 VETH_02GD code=0x14\n");
    // The version answer is firmware major, firmware minor, channel count, then variant code.
    // Traced: fw=1.5 gives 1, 5, and without fw the answer reads 2, 5. The variant codes are 0x02
    // for VETH_02GD and 0x14 for VETH_08W, and code= replaces that last byte.
    EXPECT_EQ(f.answer(request(0x20, 0x00)), withChecksum({0x20, 0x00, 0x08, 1, 5, 2, 0x02}));
    EXPECT_EQ(f.answer(request(0x21, 0x00)), withChecksum({0x21, 0x00, 0x08, 2, 5, 8, 0x14}));
    EXPECT_EQ(f.answer(request(0x22, 0x00)), withChecksum({0x22, 0x00, 0x08, 2, 5, 2, 0x14}));

    Bus bus;
    QString error;
    // An unknown variant, or a code that does not fit in a byte, makes loadBus fail.
    EXPECT_FALSE(loadBus(bus, QStringLiteral("VETH 0 VETH_04X\n"), &error));
    EXPECT_FALSE(loadBus(bus, QStringLiteral("VETH 0 VETH_08W code=256\n"), &error));
}

TEST(Veth, NamesByIndexAndSilenceOutsideTheChannels) {
    BusFixture f("VETH 0 VETH_02GD\n");
    f.bus.model<VethModel>(0x20)->setName(2, "Kuchnia");
    // Command 0x01 takes a 0-based index while setName counts from 1, so index 1 reads the name
    // set for channel 2.
    const Bytes second = f.answer(request(0x20, 0x01, {1}));
    ASSERT_EQ(second.size(), 20u);
    EXPECT_EQ(Bytes(second.begin() + 3, second.begin() + 11), (Bytes{'K', 'u', 'c', 'h', 'n', 'i', 'a', 0}));
    EXPECT_EQ(second[1], 0x01);
    // Index 2 is past the two channels and a request without an index is malformed; both get no
    // answer.
    EXPECT_TRUE(f.answer(request(0x20, 0x01, {2})).empty());
    EXPECT_TRUE(f.answer(request(0x20, 0x01)).empty());
}

TEST(Veth, StatusLayouts) {
    BusFixture f("VETH 0 VETH_02GD\nVETH 1 VETH_08W\n");
    for (int address : {0x20, 0x21}) {
        VethModel& veth = *f.bus.model<VethModel>(uint8_t(address));
        // Both modules get the same channel-2 settings, so the two layouts can be compared at the
        // places where channel 2 lands.
        veth.setTemperatureWord(2, 0xFFF8);
        veth.setSensorPresent(2, false);
        veth.setSetWord(2, 0x1234);
        veth.setOutput(2, true);
    }
    const Bytes two = f.answer(request(0x20, 0x03));
    // Both variants answer 52 bytes; the two-channel layout uses the same total length as the
    // eight-channel one.
    ASSERT_EQ(two.size(), 52u);
    EXPECT_EQ(Bytes(two.begin() + 3, two.begin() + 8), (Bytes{0x01, 0x55, 0xFF, 0xF8, 0x02}));
    EXPECT_EQ(Bytes(two.begin() + 27, two.begin() + 30), (Bytes{1, 0, 0}));
    EXPECT_EQ(Bytes(two.begin() + 35, two.begin() + 41), (Bytes{0x08, 0x66, 0x12, 0x34, 0, 0}));

    const Bytes eight = f.answer(request(0x21, 0x03));
    ASSERT_EQ(eight.size(), 52u);
    EXPECT_EQ(Bytes(eight.begin() + 7, eight.begin() + 9), (Bytes{0x01, 0x55})) << "channel 3's word";
    // Only channel 2's byte in this group differs from the others after setSensorPresent(2,
    // false).
    EXPECT_EQ(Bytes(eight.begin() + 19, eight.begin() + 27), (Bytes{0, 1, 0, 0, 0, 0, 0, 0}));
    // After setOutput(2, true), channel 2 reads 0 in this group while the other seven read 1.
    EXPECT_EQ(Bytes(eight.begin() + 27, eight.begin() + 35), (Bytes{1, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Bytes(eight.begin() + 49, eight.begin() + 51), (Bytes{0x08, 0x66}));
    // A status request with a payload gets no answer.
    EXPECT_TRUE(f.answer(request(0x21, 0x03, {0})).empty());
}

} // namespace
} // namespace orvalis::sim::test
