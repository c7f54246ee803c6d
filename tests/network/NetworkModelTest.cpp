// The simulated add-ons take only frames of the lengths the modules take: a network name of
// exactly 32 positions, record writes of their field sizes; anything else gets no answer.
#include "GsmSuplaAddon.h"
#include "LanAddon.h"
#include "WifiAddon.h"

#include <gtest/gtest.h>

namespace orvalis::sim {
namespace {

// The module counts positions, not bytes, and a two-byte pair takes one, so 64 bytes of ł still
// make exactly 32.
TEST(WifiAddonModel, NameWriteMustMakeThirtyTwoPositions) {
    struct Case {
        const char* what;
        Bytes payload;
        bool taken;
    };
    Bytes polish32;
    for (int i = 0; i < 32; ++i)
        polish32.insert(polish32.end(), {0xC5, 0x82});
    // 0xC4 before a zero is no letter: a pair and 31 single bytes make 32 positions.
    Bytes mixed{0xC5, 0x82, 'a', 0xC4};
    // 4 bytes plus 29 zeros make 33 bytes. The pair is one position, 'a' and 0xC4 are two more and
    // the zeros 29, so there are 32 positions.
    mixed.resize(33, 0);
    const Case cases[] = {
        {"plain 32 bytes", Bytes(32, 'a'), true},     {"32 Polish letters, 64 bytes", polish32, true},
        {"a pair and 31 single bytes", mixed, true}, {"31 bytes", Bytes(31, 'a'), false},
        {"33 bytes", Bytes(33, 'a'), false},
    };
    for (const Case& c : cases) {
        // A fresh add-on per case, so a name taken in one case cannot carry over.
        WifiAddon wifi(false);
        EXPECT_EQ(wifi.answer(WifiAddon::WriteName, c.payload).has_value(), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(wifi.name, c.payload) << c.what << ": stored raw";
        }
    }
    // One more zero makes 33 positions, which the module refuses.
    mixed.resize(34, 0);
    EXPECT_FALSE(WifiAddon(false).answer(WifiAddon::WriteName, mixed)) << "a pair and 32 single bytes";
}

TEST(WifiAddonModel, StatusLengthFollowsTheVariant) {
    // Without the constructor flag the status is 20 bytes and with it 54, the payload sizes behind
    // lengths 24 and 58 in the frames test.
    EXPECT_EQ(WifiAddon(false).answer(WifiAddon::ReadStatus, {})->size(), 20u);
    EXPECT_EQ(WifiAddon(true).answer(WifiAddon::ReadStatus, {})->size(), 54u);
    WifiAddon wifi(false);
    // A 47-byte settings write is taken, and its fill byte 1 lands in the gateway.
    EXPECT_TRUE(wifi.answer(WifiAddon::WriteSettings, Bytes(47, 1)));
    EXPECT_EQ(wifi.gateway[0], 1);
    // An 18-byte settings write is refused.
    EXPECT_FALSE(wifi.answer(WifiAddon::WriteSettings, Bytes(18, 1)));
}

TEST(SuplaRecordModel, WritesOfAWrongLengthGetNoAnswer) {
    struct Case {
        uint8_t command;
        size_t size;
    };
    // Each record write takes exactly one payload size, and one byte less or more gets no answer.
    for (const Case& c : {Case{0x11, 37}, Case{0x13, 38}, Case{0x14, 16}, Case{0x16, 32}}) {
        SuplaRecord record;
        EXPECT_TRUE(record.answer(c.command, Bytes(c.size, 1))) << int(c.command);
        EXPECT_FALSE(record.answer(c.command, Bytes(c.size - 1, 1))) << int(c.command);
        EXPECT_FALSE(record.answer(c.command, Bytes(c.size + 1, 1))) << int(c.command);
    }
    SuplaRecord record;
    record.answer(0x13, Bytes(38, 1));
    // After a 38-byte server write filled with 1, the 40-byte read has byte 40 zero and the flag
    // at byte 42, matching where the page's decode reads it.
    const Bytes server = *record.answer(0x12, {});
    ASSERT_EQ(server.size(), 40u);
    EXPECT_EQ(server[37], 0) << "byte 40";
    EXPECT_EQ(server[39], 1) << "byte 42 holds the use flag";
    // Command 0x15 with a one-byte payload gets no answer.
    EXPECT_FALSE(record.answer(0x15, Bytes{1}));
}

TEST(AddonModels, LanAndGprsFrames) {
    LanAddon lan;
    EXPECT_TRUE(lan.answer(LanAddon::WriteUse, Bytes{1}));
    // ReadState gives four bytes with the use flag first, here the 1 just written.
    EXPECT_EQ(*lan.answer(LanAddon::ReadState, {}), (Bytes{1, 0, 0, 0}));
    // A two-byte use write is refused.
    EXPECT_FALSE(lan.answer(LanAddon::WriteUse, Bytes{1, 0}));
    GsmSuplaAddon gsm;
    EXPECT_TRUE(gsm.answer(GsmSuplaAddon::WriteGprs, Bytes(48, 'x')));
    EXPECT_EQ(gsm.answer(GsmSuplaAddon::ReadGprs, {})->size(), 48u);
    // GPRS writes need all 48 bytes.
    EXPECT_FALSE(gsm.answer(GsmSuplaAddon::WriteGprs, Bytes(47, 'x')));
}

} // namespace
} // namespace orvalis::sim
