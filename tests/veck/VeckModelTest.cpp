// The simulated temperature module, from the command tables: identification with its bus
// options, records stored exactly as written, and the status of any channel count.
#include "support/SimPageFixture.h"

#include "BusFile.h"
#include "Endpoint.h"
#include "VeckModel.h"

#include <gtest/gtest.h>

namespace orvalis::test {
namespace {

struct VeckBus {
    explicit VeckBus(const char* text) {
        QString error;
        EXPECT_TRUE(sim::loadBus(bus, QString::fromLatin1(text), &error)) << error.toStdString();
    }
    // The answer to one whole request, empty for silence.
    Bytes answer(const Bytes& request) {
        const auto responses = endpoint.feed(request);
        return responses.empty() ? Bytes{} : responses.front().joined();
    }
    sim::Bus bus;
    sim::Endpoint endpoint{bus, QStringLiteral("test")};
};

TEST(VeckModel, IdentificationAndBusOptions) {
    VeckBus f("VECK 0 VECK-06WD fw=1.5\nVECK 1 VECK-08ED channels=200 code=0x63\nVECK 16 VECK-16E\n");
    EXPECT_EQ(f.answer(framed({0x30, 0x00, 0x04})), framed({0x30, 0x00, 0x08, 1, 5, 6, 7}));
    EXPECT_EQ(f.answer(framed({0x31, 0x00, 0x04})), framed({0x31, 0x00, 0x08, 2, 5, 200, 0x63}));
    EXPECT_EQ(f.answer(framed({0x40, 0x00, 0x04})), framed({0x40, 0x00, 0x08, 2, 5, 16, 13}));

    sim::Bus bus;
    QString error;
    for (const char* wrong : {"VECK 0 VECK-12X\n", "VECK 0 VECK-16W channels=256\n", "VECK 0 VECK-16W code=x\n"})
        EXPECT_FALSE(sim::loadBus(bus, QString::fromLatin1(wrong), &error)) << wrong;
}

TEST(VeckModel, RecordsAreStoredAsWritten) {
    VeckBus f("VECK 0 VECK-06L\n");
    EXPECT_EQ(f.answer(framed({0x30, 0x02, 0x05, 0})),
              framed({0x30, 0x02, 22, 'S', 'e', 'n', 's', 'o', 'r', ' ', '1', 0, 0, 0, 0, 0, 0, 0, 0, 1, 10}));
    // Name bytes past a zero, an enable byte of 7 and the offset 0xFF come back unchanged, also
    // for a channel index past the channel count.
    const Bytes write = framed({0x30, 0x03, 23, 9, 0xA3, 0, 'x', 'y', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 7, 0xFF});
    EXPECT_EQ(f.answer(write), framed({0x30, 0x03, 0x05, 9}));
    EXPECT_EQ(f.answer(framed({0x30, 0x02, 0x05, 9})),
              framed({0x30, 0x02, 22, 0xA3, 0, 'x', 'y', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 7, 0xFF}));
    // A write of another length, or a read without its index, is silent.
    EXPECT_TRUE(f.answer(framed({0x30, 0x03, 5, 9})).empty());
    EXPECT_TRUE(f.answer(framed({0x30, 0x02, 0x04})).empty());
}

TEST(VeckModel, StatusOfAnyChannelCount) {
    VeckBus f("VECK 0 VECK-06L\nVECK 1 VECK-16W channels=0\nVECK 2 VECK-16W channels=5\n");
    auto& six = *f.bus.model<sim::VeckModel>(0x30);
    six.setTemperatureWord(0, 0xFFF8);
    six.setSensorPresent(5, false);
    EXPECT_EQ(f.answer(framed({0x30, 0x01, 0x04})),
              framed({0x30, 0x01, 22, 0xFF, 0xF8, 1, 0x55, 1, 0x55, 1, 0x55, 1, 0x55, 1, 0x55, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(f.answer(framed({0x31, 0x01, 0x04})), framed({0x31, 0x01, 0x04}));
    EXPECT_EQ(f.answer(framed({0x32, 0x01, 0x04})).size(), size_t(3 + 15 + 1));
}

} // namespace
} // namespace orvalis::test
